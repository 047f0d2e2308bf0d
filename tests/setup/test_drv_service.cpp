// The driver client with the real service manager (no driver loads under
// Wine): the service it creates (read from Linux by test_drv_service_check.py),
// the message boxes it shows (read and closed by a watcher thread), and the
// limited-rights branch (the full-access manager refused through the binder).
#include "setup/sys/drv_client.h"
#include "setup/sys/sys_bind.h"

#include "sys_testutil.h"

#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What one message box showed: its message, and the captions of its visible buttons joined by
// commas.
struct Box {
    std::string text, buttons;
};

// Finds the client's boxes, records what they show and presses OK.
class Watcher {
public:
    Watcher() : thread([this] { Run(); }) {}
    ~Watcher()
    {
        // The flag is set before the join, as the loop in Run ends only when it sees it. Joining
        // here keeps the members alive until the thread is done with them.
        stop = true;
        thread.join();
    }
    std::vector<Box> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Box> out;
        // The swap empties the list, so each call gives just the boxes seen since the one before.
        out.swap(boxes);
        return out;
    }

private:
    static BOOL CALLBACK Child(HWND child, LPARAM param)
    {
        Box* box = reinterpret_cast<Box*>(param);
        char cls[64], text[256];
        GetClassNameA(child, cls, sizeof cls);
        GetWindowTextA(child, text, sizeof text);
        // A static control without text, such as the one holding a box's icon, is passed over so
        // that it cannot replace the message.
        if (!_stricmp(cls, "Static") && text[0])
            box->text = text;
        else if (!_stricmp(cls, "Button") && IsWindowVisible(child))
            box->buttons += (box->buttons.empty() ? "" : ",") + std::string(text);
        return TRUE;
    }
    void Run()
    {
        while (!stop) {
            // #32770 is the system's window class for dialogs, message boxes included; the title
            // narrows it to the client's own.
            HWND box = FindWindowA("#32770", "QZ512P NT Driver");
            if (!box) {
                Sleep(20);
                continue;
            }
            Box seen;
            EnumChildWindows(box, Child, reinterpret_cast<LPARAM>(&seen));
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Stored before OK is pressed. The client waits in its box until then, so once
                // drv_Open has returned, Take already finds the box.
                boxes.push_back(seen);
            }
            // Posted rather than sent, so the watcher does not wait for the box to handle it.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // Without this wait the next pass could find the same box still closing and record it
            // twice. The stop flag ends the wait too, so the destructor's join cannot hang on a
            // box that stays.
            while (IsWindow(box) && !stop)
                Sleep(20);
        }
    }
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<Box> boxes;
    // Declared last because members are built in this order: the thread starts at once and uses
    // the flag, the mutex and the list.
    std::thread thread;
};

std::string driver_folder()
{
    // The long name with spaces gives the folder a short form with a tilde, which the first test
    // checks. The closing backslash is needed because the driver's file name is appended directly.
    // A folder left from an earlier call is simply used again.
    std::string folder = "C:\\varn driver folder\\";
    CreateDirectoryA(folder.c_str(), NULL);
    return folder;
}

// When set, the limited request for the manager is refused as well as the full one.
bool refuse_full;

SC_HANDLE WINAPI rec_open_manager(LPCSTR machine, LPCSTR db, DWORD access)
{
    if (access == SC_MANAGER_ALL_ACCESS || refuse_full) {
        // The client puts this code in its message: ERROR_ACCESS_DENIED is 5, the number in the
        // text expected below.
        SetLastError(ERROR_ACCESS_DENIED);
        return NULL;
    }
    return OpenSCManagerA(machine, db, access);
}

FARPROC limited(const char* name, FARPROC real)
{
    if (!strcmp(name, "OpenSCManagerA"))
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(rec_open_manager));
    return real;
}

TEST(DriverService, CreatedStartedAndReported)
{
    Watcher watcher;
    std::string folder = driver_folder();
    // The call fails as the driver cannot start, but the service it created stays for the tests
    // that follow.
    EXPECT_FALSE(drv_Open(folder.c_str()));
    std::vector<Box> boxes = watcher.Take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, "OK");
    // The error of the start: the driver cannot be loaded here.
    EXPECT_EQ(boxes[0].text.rfind("Couldn't start Driver Service (A) (", 0), 0u) << boxes[0].text;

    // Created once: the second open finds the service and reports the same.
    EXPECT_FALSE(drv_Open(folder.c_str()));
    boxes = watcher.Take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Couldn't start Driver Service (A) (", 0), 0u) << boxes[0].text;

    // What the check reads from the registry.
    char short_folder[MAX_PATH];
    // The service's image path is expected in the short form of the folder, so the file for the
    // check is built from that form.
    GetShortPathNameA(folder.c_str(), short_folder, MAX_PATH);
    std::string expected = test_OutFolder() + "\\imagepath.txt";
    HANDLE h = CreateFileA(expected.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    std::string image = std::string(short_folder) + "QZDRVHLP.SYS";
    DWORD done;
    // Just the bytes of the path are written, with no line end or terminator.
    WriteFile(h, image.data(), (DWORD)image.size(), &done, NULL);
    CloseHandle(h);
    EXPECT_NE(image.find('~'), std::string::npos) << "short form of the folder: " << image;
}

// Needs the service left by the test before: with limited rights the client opens an existing
// service and does not create one.
TEST(DriverService, LimitedRights)
{
    Watcher watcher;
    std::string folder = driver_folder();
    sys_SetBindHook(limited);
    EXPECT_FALSE(drv_Open(folder.c_str()));
    std::vector<Box> boxes = watcher.Take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Couldn't start Driver Service (limited) (", 0), 0u)
        << boxes[0].text;

    // Now both attempts to reach the manager fail, so the message is about the connection and no
    // longer about the start.
    refuse_full = true;
    EXPECT_FALSE(drv_Open(folder.c_str()));
    boxes = watcher.Take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Couldn't connect to Service Control Manager (limited) (5)");
    // The flag and the hook outlive the test; left set, they would change what the next one meets.
    refuse_full = false;
    sys_SetBindHook(NULL);
}

TEST(DriverService, LimitedRightsWithoutTheService)
{
    // Removed again and re-created last, for the check.
    SC_HANDLE manager = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
    ASSERT_TRUE(manager);
    SC_HANDLE service = OpenServiceA(manager, "QZDRVHLP", DELETE);
    ASSERT_TRUE(service);
    EXPECT_TRUE(DeleteService(service));
    // A deleted service goes away only when its last handle is closed, so both handles are closed
    // before the client looks for it.
    CloseServiceHandle(service);
    CloseServiceHandle(manager);

    Watcher watcher;
    sys_SetBindHook(limited);
    EXPECT_FALSE(drv_Open(driver_folder().c_str()));
    sys_SetBindHook(NULL);
    std::vector<Box> boxes = watcher.Take();
    ASSERT_EQ(boxes.size(), 1u);
    // 1060 is the system's code for a service that does not exist.
    EXPECT_EQ(boxes[0].text, "Couldn't open Driver Service (limited) (1060)");

    // With the hook gone the client has full access again and creates the service anew; the one
    // box is again for the start that fails.
    EXPECT_FALSE(drv_Open(driver_folder().c_str()));
    EXPECT_EQ(watcher.Take().size(), 1u);
}

}  // namespace
