#include "MainFrame.h"

#include "FailureText.h"
#include "StatusColours.h"
#include "UiText.h"

#include <wx/statusbr.h>
#include <wx/thread.h>

void MainFrame::ReportStatus(wxString text, bool error)
{
    if (!wxThread::IsMain()) {
        // Only the GUI thread touches the bar; the worker does not wait for it. A message of a
        // session that has ended by then would hide the message of that end.
        CallAfterInSession([this, text, error] { ReportStatus(text, error); });
        return;
    }
    // The bar repaints at once: a message that is about to be replaced would flicker.
    if (m_statusHeld)
        return;
    m_statusBar->SetStatusText(text, 0);
    m_statusBar->SetBackgroundColour(error ? kErrorColour : kOrdinaryColour);
    Refresh(true);
}

void MainFrame::ReportFailure(const CommandFailure& failure)
{
    // Worded on the GUI thread, where the translation lookup may be used.
    if (!wxThread::IsMain()) {
        CallAfterInSession([this, failure] { ReportFailure(failure); });
        return;
    }
    ReportStatus(FailureText(failure), ShownAsError(failure));
}

void MainFrame::ReportSuccess(const wxString& text)
{
    if (!wxThread::IsMain()) {
        CallAfterInSession([this, text] { ReportSuccess(text); });
        return;
    }
    m_statusBar->SetStatusText(text, 0);
    PaintStatusBar(kSuccessColour);
    m_statusTicks = 0;
}

void MainFrame::PaintStatusBar(const wxColour& colour)
{
    // The chart tick asks for grey 50 times a second; repaint only on a change.
    if (m_statusBar->GetBackgroundColour() == colour)
        return;
    m_statusBar->SetBackgroundColour(colour);
    m_statusBar->Refresh();
}

void MainFrame::EndSuccessHighlight()
{
    // Only the green of a success fades; an error keeps its colour until the next message.
    if (m_statusBar->GetBackgroundColour() == kSuccessColour)
        PaintStatusBar(kOrdinaryColour);
}
