// Times a program's start from the X server's own reports, so that the
// figure is exact to a fraction of a millisecond and comparable with any
// other program timed the same way.
//
// It watches the root window for new top-level windows, launches the
// program, and notes on the monotonic clock when the program's window is
// mapped (MapNotify) and when the first drawing that covers the middle of
// the window lands in it (DamageNotify of the DAMAGE extension; a window
// whose background is None, as the toolkit makes them, gets nothing drawn
// before the program paints). Then it asks the window to close
// (WM_DELETE_WINDOW) and waits for the program to end.
//
// Usage: startup_probe <program> [arguments...]
// Prints "map <ms> paint <ms>" in milliseconds since the launch; exits with
// 0 when both were seen and the program ended by itself, 1 otherwise.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void AskToClose(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = InternAtom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = InternAtom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// Waits up to the given time for the child; true when it ended with code 0.
bool WaitForChild(pid_t child, std::chrono::milliseconds patience)
{
    const Clock::time_point until = Clock::now() + patience;
    int status = 0;
    while (Clock::now() < until) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe <program> [arguments...]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup_probe: cannot reach the X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const xcb_query_extension_reply_t* damageExtension = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damageExtension || !damageExtension->present) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const uint8_t damageNotify = uint8_t(damageExtension->first_event + XCB_DAMAGE_NOTIFY);

    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
    // A round trip, so that the server watches the root before the program
    // can make its first window.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    std::set<xcb_window_t> windows;
    xcb_window_t shown = XCB_WINDOW_NONE;
    double mapped = -1, painted = -1;
    const Clock::time_point giveUp = start + std::chrono::seconds(20);
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (painted < 0 && Clock::now() < giveUp && !xcb_connection_has_error(connection)) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            poll(&watch, 1, 50);
            continue;
        }
        const uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_CREATE_NOTIFY) {
            auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (created->parent == root && !created->override_redirect) {
                windows.insert(created->window);
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(connection);
            }
        } else if (kind == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (mapped < 0 && windows.count(map->window) && !map->override_redirect) {
                mapped = MillisecondsSince(start);
                shown = map->window;
            }
        } else if (kind == damageNotify) {
            auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            const int middleX = damage->geometry.width / 2, middleY = damage->geometry.height / 2;
            if (mapped >= 0 && damage->drawable == shown && damage->area.x <= middleX &&
                middleX < damage->area.x + damage->area.width && damage->area.y <= middleY &&
                middleY < damage->area.y + damage->area.height)
                painted = MillisecondsSince(start);
        }
        std::free(event);
    }

    if (painted >= 0) {
        std::printf("map %.3f paint %.3f\n", mapped, painted);
        std::fflush(stdout);
        AskToClose(connection, shown);
    } else {
        std::fprintf(stderr, "startup_probe: no window %s within 20 s\n", mapped < 0 ? "mapped" : "painted");
        kill(child, SIGTERM);
    }
    const bool ended = WaitForChild(child, std::chrono::seconds(10));
    xcb_disconnect(connection);
    return painted >= 0 && ended ? 0 : 1;
}
