// Which device counts as the lost one come back, and when the window is told to start on it.
#include "debug/ReconnectWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct SameDeviceCase {
    const char* name;
    DeviceIdentity lost;
    DeviceIdentity present;
    bool same;
};

// Each identity lists device name, USB id, serial number and by-id path. A serial number counts
// only together with the USB id, and differing by-id paths tell two ports with one serial number
// apart. In the last case the device name agrees, yet the lost side had a serial number that the
// present one cannot confirm, so it is no match.
const SameDeviceCase kSameDeviceCases[] = {
    {"SerialNumberFollowsTheAdapterToANewName",
     {"/dev/ttyUSB0", "0403:6001", "A50285BI", ""}, {"/dev/ttyUSB1", "0403:6001", "A50285BI", ""}, true},
    {"AnotherAdapterUnderTheOldNameIsNotIt",
     {"/dev/ttyUSB0", "0403:6001", "A50285BI", ""}, {"/dev/ttyUSB0", "0403:6001", "B7710C2Q", ""}, false},
    {"TheSameSerialOfAnotherMakeIsNotIt",
     {"/dev/ttyUSB0", "0403:6001", "0001", ""}, {"/dev/ttyUSB0", "10c4:ea60", "0001", ""}, false},
    {"TheOtherPortOfAMultiPortAdapterIsNotIt",
     {"/dev/ttyUSB0", "0403:6010", "FT1", "/dev/serial/by-id/usb-FTDI_Dual-if00-port0"},
     {"/dev/ttyUSB1", "0403:6010", "FT1", "/dev/serial/by-id/usb-FTDI_Dual-if01-port0"}, false},
    {"ByIdNameWithoutSerialNumber",
     {"/dev/ttyUSB0", "1a86:7523", "", "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"},
     {"/dev/ttyUSB3", "1a86:7523", "", "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"}, true},
    {"NothingButTheDeviceName", {"/dev/ttyS1", "", "", ""}, {"/dev/ttyS1", "", "", ""}, true},
    {"ANameAloneDoesNotMatchAnotherName", {"/dev/ttyS1", "", "", ""}, {"/dev/ttyS2", "", "", ""}, false},
    {"ALostAdapterWithASerialIsNotFoundByNameAlone",
     {"/dev/ttyUSB0", "1a86:7523", "5A3B", ""}, {"/dev/ttyUSB0", "", "", ""}, false},
};

class SameDeviceTest : public ::testing::TestWithParam<SameDeviceCase> {};

TEST_P(SameDeviceTest, DecidesByTheStrongestIdentityTheLostDeviceHad)
{
    EXPECT_EQ(SameDevice(GetParam().lost, GetParam().present), GetParam().same);
}

// The generator names each test after its case instead of its index, so a failure can be found
// without counting table rows.
INSTANTIATE_TEST_SUITE_P(Identities, SameDeviceTest, ::testing::ValuesIn(kSameDeviceCases),
                         [](const ::testing::TestParamInfo<SameDeviceCase>& info) { return info.param.name; });

TEST(DeviceIdentityTest, ABridgeIsKnownByItsSerialNumberElseByItsPath)
{
    // With a serial number, that number and not the path goes into device. The two ids become four
    // lower-case hex digits each, with leading zeros kept: 0x0483 and 0xE75E give "0483:e75e".
    const DeviceIdentity withSerial = IdentityOf(HidDeviceInfo{0x0483, 0xE75E, "/dev/hidraw3", "B01"});
    EXPECT_EQ(withSerial.device, "B01");
    EXPECT_EQ(withSerial.usbId, "0483:e75e");
    // The pair of checks separates number from path: B01 is still the same bridge at hidraw7,
    // while B02 at the old hidraw3 is a different one.
    EXPECT_TRUE(SameDevice(withSerial, IdentityOf(HidDeviceInfo{0x0483, 0xE75E, "/dev/hidraw7", "B01"})));
    EXPECT_FALSE(SameDevice(withSerial, IdentityOf(HidDeviceInfo{0x0483, 0xE75E, "/dev/hidraw3", "B02"})));

    // Without a serial number the path stands in for it, so a bridge that returns under another
    // hidraw number is not recognised.
    const DeviceIdentity pathOnly = IdentityOf(HidDeviceInfo{0x0483, 0xE75E, "/dev/hidraw3", ""});
    EXPECT_EQ(pathOnly.device, "/dev/hidraw3");
    EXPECT_TRUE(SameDevice(pathOnly, IdentityOf(HidDeviceInfo{0x0483, 0xE75E, "/dev/hidraw3", ""})));
    EXPECT_FALSE(SameDevice(pathOnly, IdentityOf(HidDeviceInfo{0x0483, 0xE75E, "/dev/hidraw4", ""})));
}

TEST(DeviceIdentityTest, APortIsTakenWithWhatTheListKnowsOfIt)
{
    const std::vector<SerialPortInfo> ports = {
        {"/dev/ttyS0", "", "", "", ""},
        {"/dev/ttyUSB0", "USB Serial", "1a86:7523", "5A3B", "/dev/serial/by-id/usb-1a86-5A3B"},
    };
    const DeviceIdentity listed = PortIdentity(ports, "/dev/ttyUSB0");
    EXPECT_EQ(listed.serialNumber, "5A3B");
    EXPECT_EQ(listed.stableId, "/dev/serial/by-id/usb-1a86-5A3B");
    // A port missing from the list still yields an identity, but one that carries just the name it
    // was asked for.
    const DeviceIdentity unlisted = PortIdentity(ports, "/tmp/board");
    EXPECT_EQ(unlisted.device, "/tmp/board");
    EXPECT_TRUE(unlisted.serialNumber.empty());
}

// A machine whose devices the test sets.
struct FakeMachine {
    std::vector<DeviceIdentity> devices;
    // The lambda reads devices anew at each call, so a test can plug and unplug by assigning the
    // vector after Begin. It holds a pointer to this object, which must outlive every call of the
    // lister.
    ReconnectWatch::Lister Lister()
    {
        return [this] { return devices; };
    }
};

const DeviceIdentity kAdapter{"/dev/ttyUSB0", "1a86:7523", "5A3B", ""};
const DeviceIdentity kOtherAdapter{"/dev/ttyUSB1", "0403:6001", "A502", ""};

class ReconnectWatchTest : public ::testing::Test {
protected:
    ReconnectWatch watch;
    FakeMachine machine;
    // The tests pass the time in by hand and need no sleeping. An hour past the clock's epoch
    // keeps the moment away from the default time_point value.
    const ReconnectWatch::Clock::time_point t0 = ReconnectWatch::Clock::time_point{} + 1h;
};

TEST_F(ReconnectWatchTest, OffOrWithoutASessionDeviceTheLostLinkIsNotWaitedFor)
{
    // Nothing has been remembered yet, so there is no device to wait for even though the watch has
    // not been switched off.
    EXPECT_FALSE(watch.Begin(machine.Lister())) << "no session has run";
    watch.Remember(kAdapter);
    watch.SetEnabled(false);
    EXPECT_FALSE(watch.Begin(machine.Lister()));
    EXPECT_FALSE(watch.Waiting());
    // Switching off did not forget the device: Begin succeeds again without a second Remember.
    watch.SetEnabled(true);
    EXPECT_TRUE(watch.Begin(machine.Lister()));
    EXPECT_TRUE(watch.Waiting());
}

TEST_F(ReconnectWatchTest, OnlyTheSameDeviceComingBackIsTried)
{
    watch.Remember(kAdapter);
    ASSERT_TRUE(watch.Begin(machine.Lister()));
    // A look that finds nothing starts no pause. The calls below use the same t0 and must still be
    // able to find the device; TryFailed is what sets the pause.
    EXPECT_FALSE(watch.DueTry(t0)) << "nothing is plugged in";

    machine.devices = {kOtherAdapter};
    EXPECT_FALSE(watch.DueTry(t0)) << "another adapter is not the lost board";

    DeviceIdentity back = kAdapter;
    back.device = "/dev/ttyUSB2";
    // The other adapter comes first, so taking simply the first listed device would fail here.
    machine.devices = {kOtherAdapter, back};
    const auto due = watch.DueTry(t0);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->device, "/dev/ttyUSB2") << "the device is opened under the name it has now";
}

TEST_F(ReconnectWatchTest, AFailedStartIsRetriedAfterThePauseAndTheEndStopsTheTries)
{
    watch.Remember(kAdapter);
    machine.devices = {kAdapter};
    ASSERT_TRUE(watch.Begin(machine.Lister()));
    ASSERT_TRUE(watch.DueTry(t0)) << "a device already back is tried at once";

    watch.TryFailed(t0);
    // Both sides of the limit are checked: one millisecond before the pause is over nothing is
    // due, and at exactly kRetryPause the device is.
    EXPECT_FALSE(watch.DueTry(t0 + ReconnectWatch::kRetryPause - 1ms));
    EXPECT_TRUE(watch.DueTry(t0 + ReconnectWatch::kRetryPause));

    // The device is still listed after this, so the empty answer below has to come from the ended
    // wait and not from a missing device.
    watch.End();
    EXPECT_FALSE(watch.Waiting());
    EXPECT_FALSE(watch.DueTry(t0 + 1h));
}

TEST_F(ReconnectWatchTest, ANewWaitDoesNotInheritTheLastOnesRetryPause)
{
    watch.Remember(kAdapter);
    machine.devices = {kAdapter};
    ASSERT_TRUE(watch.Begin(machine.Lister()));
    watch.TryFailed(t0);
    watch.End();

    // The remembered device survives End, so no new Remember is needed. The try is asked for at
    // the very t0 of the failure, which succeeds only if the old pause was dropped between the two
    // waits.
    ASSERT_TRUE(watch.Begin(machine.Lister()));
    EXPECT_TRUE(watch.DueTry(t0));
}

} // namespace
