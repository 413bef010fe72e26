// The GUI tests run inside a real wx application (under Xvfb); a failed wx assertion fails the test.
#include "GuiTestRun.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RunTestsInToolkit(argv[0]);
}
