#pragma once
// A status sink for tests in which nothing may fail: every failure reported fails the test.
#include "debug/TouchController.h"

#include <gtest/gtest.h>

class NoFailures : public StatusSink {
public:
    void ReportFailure(const CommandFailure& failure) override { ADD_FAILURE() << DescribeFailure(failure); }
};
