#include "RecordingLoadWait.h"

#include <wx/progdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kProgressRange = 1000;

} // namespace

RecordingLoad WaitForRecordingLoad(RecordingLoadTask& task, wxWindow* parent, const wxString& title,
                                   const wxString& shownName, long showProgressAfterMs)
{
    std::unique_ptr<wxProgressDialog> progress;
    const wxLongLong started = wxGetLocalTimeMillis();
    while (!task.Finished()) {
        if (!progress && wxGetLocalTimeMillis() - started > showProgressAfterMs)
            progress = std::make_unique<wxProgressDialog>(title, shownName, kProgressRange, parent,
                                                          wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
        // A progress dialog brought to its end waits for the user to close it; the whole file read
        // is not yet the load's end (what was read is still being put in order), so the bar stops
        // one step short and the dialog goes when the load ends.
        const int shown = std::min(kProgressRange - 1, static_cast<int>(kProgressRange * task.Share()));
        if (progress && !progress->Update(shown))
            task.Cancel();
        wxMilliSleep(20);
    }
    return task.Take();
}
