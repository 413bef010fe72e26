#pragma once
// The two ways of writing the table as the session allows them: during a session "应用当前参数" is
// greyed with a tooltip that says what to do instead, and "写入并校验" is offered only then.
#include "debug/SessionObservers.h"

class wxButton;
class wxMenuItem;

class WriteCommandHint : public SessionObserver {
public:
    // Both outlive the hint; no session runs yet.
    WriteCommandHint(wxButton& apply, wxMenuItem& writeAndVerify);
    void SessionRunning(bool running) override;

private:
    wxButton& m_apply;
    wxMenuItem& m_writeAndVerify;
};
