// The test printer: Wine's PostScript driver, a generic description of an A4 PostScript level 3
// printer, a file for its port.
#include "gui/test_printer.h"

#include <winspool.h>

#include <cstdio>
#include <vector>

namespace kvtest {

namespace {

// Sets up a local printer through the spooler's functions, so that tests can print and then read
// the PostScript from a file. InstallTestPrinter() first looks for a printer of that name and only
// corrects its port; otherwise it writes the description file, registers the driver and adds the
// printer on top of it. In both cases the printer then becomes the default. TestPrinterOutput()
// supplies the port's path and is also the path to hand to ReadWholeFile() after printing.
constexpr const char kDriver[] = "Kinovar Test PostScript Driver";
// Used both for the file that is written and for the driver's data file entry; the spooler finds
// the description only if the two agree.
constexpr const char kDescriptionFile[] = "kinovar-test.ppd";

// The printer's description: A4 and Letter, colour, TrueType fonts sent as Type 42 (so that
// the Japanese faces are embedded in the PostScript), 300 dpi.
constexpr const char kDescription[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"KVTEST.PPD\"\n"
    "*Manufacturer: \"Kinovar\"\n"
    "*Product: \"(Kinovar Test PostScript)\"\n"
    "*PSVersion: \"(3010) 0\"\n"
    "*ModelName: \"Kinovar Test PostScript Printer\"\n"
    "*ShortNickName: \"Kinovar Test PostScript\"\n"
    "*NickName: \"Kinovar Test PostScript Printer\"\n"
    "*LanguageLevel: \"3\"\n"
    "*ColorDevice: True\n"
    "*DefaultColorSpace: RGB\n"
    "*FileSystem: False\n"
    "*Throughput: \"1\"\n"
    "*TTRasterizer: Type42\n"
    "*DefaultResolution: 300dpi\n"
    "*OpenUI *PageSize/Page Size: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: A4\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
    "*PageSize Letter/Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: A4\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]/ImagingBBox null>>setpagedevice\"\n"
    "*PageRegion Letter/Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n"
    "*ImageableArea A4/A4: \"18 18 577 824\"\n"
    "*ImageableArea Letter/Letter: \"18 18 594 774\"\n"
    "*DefaultPaperDimension: A4\n"
    "*PaperDimension A4/A4: \"595 842\"\n"
    "*PaperDimension Letter/Letter: \"612 792\"\n";

// CREATE_ALWAYS replaces a file of an earlier run. A write that stops short counts as a failure
// too, so true means that the whole text is in the file.
bool WriteWholeFile(const std::string& path, const char* text, size_t length) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
    return ok && written == length;
}

bool HasPrinter(const char* name) {
    HANDLE printer = nullptr;
    if (!OpenPrinterA(const_cast<char*>(name), &printer, nullptr)) return false;
    ClosePrinter(printer);
    return true;
}

// The driver's files go into the printer driver folder first: the spooler takes them from
// there, as from a driver's installer.
bool InstallDriver() {
    char folder[MAX_PATH];
    DWORD needed = 0;
    // The two null arguments stand for this machine and its own environment. A folder path that
    // does not fit the buffer makes the call fail, and with it the installation.
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof folder, &needed))
        return false;
    // The size less one leaves out the terminating zero of the string literal.
    if (!WriteWholeFile(std::string(folder) + "\\" + kDescriptionFile, kDescription, sizeof kDescription - 1))
        return false;
    DRIVER_INFO_3A driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>(kDriver);
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>(kDescriptionFile);
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    // A driver that is already registered counts as success: RemoveTestPrinter() deletes only the
    // printer, so the driver can still be there when the printer is added again.
    return AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES) ||
           GetLastError() == ERROR_PRINTER_DRIVER_ALREADY_INSTALLED;
}

}  // namespace

std::string TestPrinterOutput() {
    char folder[MAX_PATH];
    // GetTempPathA returns the length without the terminating zero, and the path ends in a
    // backslash, so the file name follows directly.
    DWORD n = GetTempPathA(sizeof folder, folder);
    return std::string(folder, n) + "kinovar-test-printer.ps";
}

bool InstallTestPrinter(const char* name) {
    std::string port = TestPrinterOutput();
    HANDLE printer = nullptr;
    // Changing the port needs more than the default access, hence the full rights.
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterA(const_cast<char*>(name), &printer, &access)) {
        // a printer of an earlier run may print elsewhere
        DWORD needed = 0;
        // This first call has no buffer and is expected to fail; it only reports the size needed.
        // If that stays 0, the second call is skipped and the installation fails.
        GetPrinterA(printer, 2, nullptr, 0, &needed);
        // Holds the structure and behind it the strings it points to, so it has to live until
        // SetPrinterA is done.
        std::vector<BYTE> buffer(needed);
        auto* info = reinterpret_cast<PRINTER_INFO_2A*>(buffer.data());
        bool ok = needed && GetPrinterA(printer, 2, buffer.data(), needed, &needed);
        if (ok && (!info->pPortName || port != info->pPortName)) {
            // Only the pointer is exchanged, and port outlives the call. The other settings go
            // back as they were read.
            info->pPortName = const_cast<char*>(port.c_str());
            ok = SetPrinterA(printer, 2, buffer.data(), 0);
        }
        ClosePrinter(printer);
        if (!ok) return false;
    } else {
        if (!InstallDriver()) return false;
        PRINTER_INFO_2A info{};
        info.pPrinterName = const_cast<char*>(name);
        info.pPortName = const_cast<char*>(port.c_str());
        info.pDriverName = const_cast<char*>(kDriver);
        info.pPrintProcessor = const_cast<char*>("WinPrint");
        info.pDatatype = const_cast<char*>("RAW");
        info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
        // AddPrinterA returns an open handle, which has to be closed even though only its success
        // matters here.
        printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
        if (!printer) return false;
        ClosePrinter(printer);
    }
    // Opening the printer again by its name confirms that the spooler really knows it.
    return SetDefaultPrinterA(name) && HasPrinter(name);
}

bool RemoveTestPrinter(const char* name) {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterA(const_cast<char*>(name), &printer, &access)) return false;
    // DeletePrinter does not close the handle, so ClosePrinter has to follow whether or not the
    // deletion worked.
    BOOL removed = DeletePrinter(printer);
    ClosePrinter(printer);
    return removed;
}

std::string ReadWholeFile(const std::string& path) {
    // Sharing for writing as well lets the file be read while another process still holds it open
    // for output.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    // An unreadable file and an empty one give the same result, so callers cannot tell them apart.
    if (file == INVALID_HANDLE_VALUE) return std::string();
    std::string text;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
    CloseHandle(file);
    return text;
}

}  // namespace kvtest
