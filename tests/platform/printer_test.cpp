/*
 * Checks printer_device, which maps DOS port names to a PrinterDevice: a path plus a flag for a
 * plain file that may be created. A variable named by a prefix followed by the port overrides the
 * mapping. PrinterStream opens that device, buffers text and writes it with CR LF line ends, and
 * adds to what a file already holds. When sending the buffer fails, it asks the handler set by
 * set_critical_error_handler whether to try again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/printer.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

TEST(Printer, PortNamesMapToDevices) {
    // Unset, so LPT1 shows its default device whatever the environment holds.
    test::ScopedEnv lpt1("TARVEN_LPT1", std::nullopt);
    // LPTn maps to /dev/lp(n-1) and COMn to /dev/ttyS(n-1). Any other name is taken as a file
    // path, flagged to be created.
    const std::pair<const char*, PrinterDevice> cases[] = {
        {"LPT1", {"/dev/lp0", false}},
        {"LPT2", {"/dev/lp1", false}},
        {"COM1", {"/dev/ttyS0", false}},
        {"COM2", {"/dev/ttyS1", false}},
        {"COM3", {"/dev/ttyS2", false}},
        {"/tmp/no-such-dir/OUT.PRN", {"/tmp/no-such-dir/OUT.PRN", true}},
    };
    for (const auto& [port, device] : cases)
        EXPECT_EQ(printer_device(port, "TARVEN_"), device) << port;
}

TEST(Printer, TheProgramNamesItsOverrideVariables) {
    // Each override is read under the prefix the caller passes. With an empty prefix, LPT1 gets
    // its default device.
    test::ScopedEnv file("TARVEN_LPT1", "/tmp/out.prn");
    test::ScopedEnv device("TARVEN_COM1", "/dev/ttyUSB0");
    test::ScopedEnv other("OTHER_LPT1", "/tmp/other.prn");
    EXPECT_EQ(printer_device("LPT1", "TARVEN_"), (PrinterDevice{"/tmp/out.prn", true}));
    EXPECT_EQ(printer_device("COM1", "TARVEN_"), (PrinterDevice{"/dev/ttyUSB0", false}));
    EXPECT_EQ(printer_device("LPT1", "OTHER_"), (PrinterDevice{"/tmp/other.prn", true}));
    EXPECT_EQ(printer_device("LPT1", ""), (PrinterDevice{"/dev/lp0", false}));
}

TEST(Printer, AMissingDeviceIsNotCreated) {
    test::TempDir dir;
    PrinterStream printer;
    // A device that is not flagged as a file is not created when missing, so open fails and no
    // entry appears.
    EXPECT_FALSE(printer.open(PrinterDevice{dir / "lp0", false}));
    EXPECT_FALSE(std::filesystem::exists(dir / "lp0"));
    // A plain file is created.
    EXPECT_TRUE(printer.open(PrinterDevice{dir / "out.prn", true}));
    EXPECT_TRUE(std::filesystem::exists(dir / "out.prn"));
}

TEST(Printer, WritesTextWithCrLfToTheDevice) {
    test::TempDir dir;
    test::ScopedEnv device("TARVEN_LPT2", dir / "lpt2.prn");
    PrinterStream printer;
    ASSERT_TRUE(printer.open("LPT2", "TARVEN_"));
    // Every LF gets a CR put before it, even one that already follows a CR, so "two\r\n" becomes
    // "two\r\r\n". The form feed passes unchanged.
    EXPECT_TRUE(printer.write("one\ntwo\r\n\f"));
    printer.close();
    EXPECT_EQ(test::read_file(dir / "lpt2.prn"), "one\r\ntwo\r\r\n\f");
    // A file takes every print after what it holds, as a printer's tray does.
    ASSERT_TRUE(printer.open("LPT2", "TARVEN_"));
    EXPECT_TRUE(printer.write("three\n"));
    printer.close();
    EXPECT_EQ(test::read_file(dir / "lpt2.prn"), "one\r\ntwo\r\r\n\fthree\r\n");
}

TEST(Printer, DeviceErrorsAskTheHandler) {
    // Every write to /dev/full fails because the device reports itself full.
    test::ScopedEnv device("TARVEN_COM1", "/dev/full");
    PrinterStream printer;
    ASSERT_TRUE(printer.open("COM1", "TARVEN_"));
    // Text is buffered: the device is written, and fails, when the buffer is sent.
    EXPECT_TRUE(printer.write("lost"));
    EXPECT_FALSE(printer.flush()); // no handler: the write fails

    int asked = 0;
    // The handler answers true to retry. It returns true on the first and second calls and false
    // on the third, so flush gives up after three calls.
    set_critical_error_handler([&asked] { return ++asked < 3; }); // retry twice, then fail
    printer.write("lost");
    EXPECT_FALSE(printer.flush());
    EXPECT_EQ(asked, 3);
    // Cleared so that later tests fail at once instead of calling this handler.
    set_critical_error_handler({});
}

TEST(Printer, UnopenableDeviceFails) {
    test::ScopedEnv device("TARVEN_LPT1", "/no/such/dir/lpt1");
    PrinterStream printer;
    EXPECT_FALSE(printer.open("LPT1", "TARVEN_"));
    // A stream whose open failed refuses writes.
    EXPECT_FALSE(printer.write("x"));
}

} // namespace
} // namespace tarv::platform
