/*
 * Declares the application class; its start-up work happens in OnInit.
 */
#pragma once
#include <wx/app.h>

class ZelkApp : public wxApp {
public:
    bool OnInit() override;
};
