#pragma once
// The per-minute table of a drift summary as CSV for a spreadsheet: one row per channel and minute,
// an empty field where a minute had no idle sample.
#include "record/DriftSummary.h"

#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view kDriftCsvHeader = "channel,minute,baseline,noise_pp";

std::string FormatDriftCsv(const std::vector<ChannelDrift>& drifts);
