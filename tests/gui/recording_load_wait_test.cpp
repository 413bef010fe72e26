// Waiting for a recording's load: the progress shown for a big file goes by itself when the load ends.
#include "ui/record/RecordingLoadWait.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/progdlg.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Ends any dialog that waits for the user in a modal loop of its own, noting that one did.
class ModalDialogCloser : public wxTimer {
public:
    bool closedOne = false;

    void Notify() override
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog != nullptr && dialog->IsModal()) {
                closedOne = true;
                dialog->EndModal(wxID_CANCEL);
            }
        }
    }
};

TEST(RecordingLoadWaitTest, ProgressOfAFileReadToItsEndGoesWithTheLoadWithoutWaitingForTheUser)
{
    wxFrame parent(nullptr, wxID_ANY, wxS("parent"));
    parent.Show();
    // The whole file is read at once; what was read is then put in order for a while, with the bar
    // at its end all that time.
    RecordingLoadTask task([](const RecordingReader::Progress& progress) {
        progress(4096, 4096);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        RecordingLoad load;
        load.error = RecordingError::FieldCount;
        load.line = 7;
        return load;
    });
    ModalDialogCloser closer;
    closer.Start(100);

    const RecordingLoad load = WaitForRecordingLoad(task, &parent, wxS("Open"), wxS("big.csv"), 0);

    closer.Stop();
    EXPECT_FALSE(closer.closedOne) << "the progress dialog waited for the user to close it";
    EXPECT_EQ(load.error, RecordingError::FieldCount);
    EXPECT_EQ(load.line, 7u);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxProgressDialog*>(window), nullptr) << "the progress dialog is gone";
}

} // namespace
