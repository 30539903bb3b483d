/* SPDX-License-Identifier: MIT */
/* mapwait: starts a program and reports how long its first top-level window
 * took to be mapped (and, where the X server has the DAMAGE extension, to be
 * first drawn into), and the program's peak resident memory at those moments.
 *
 *     mapwait [-s SETTLE_MS] [-t TIMEOUT_MS] PROGRAM [ARG...]
 *
 * prints one line:
 *     map_ms=... paint_ms=... cpu_map_ms=... hwm_map_kb=... hwm_settled_kb=...
 * paint_ms is -1 without DAMAGE; cpu_map_ms is the CPU time the program had
 * used when its window was mapped (less noisy than the wall clock on a shared
 * machine); hwm_map_kb its VmHWM then, hwm_settled_kb its VmHWM SETTLE_MS
 * (default 500) after the map. Then it ends the program with SIGTERM.
 *
 * The clock starts right before fork(); the X connection and the event
 * selection are made before it, so they are not counted. Meant for a private
 * X server without a window manager (Xvfb), where top-level windows are
 * children of the root window and their MapNotify reaches a client that
 * selected SubstructureNotify on the root.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#ifdef MAPWAIT_DAMAGE
#include <X11/extensions/Xdamage.h>
#endif

static double now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* VmHWM of `pid` in kB, or -1. */
static long peak_kb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) {
            kb = strtol(line + 6, NULL, 10);
            break;
        }
    fclose(f);
    return kb;
}

/* CPU time `pid` has used so far, all its threads, in ms (the first field of
 * each thread's schedstat is its time on a CPU in ns), or -1. Threads that
 * have ended already are not counted. */
static double cpu_ms(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* dir = opendir(path);
    if (!dir) return -1;
    double total = 0;
    struct dirent* e;
    while ((e = readdir(dir)))
        if (e->d_name[0] != '.') {
            char file[320];
            snprintf(file, sizeof file, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
            FILE* f = fopen(file, "r");
            unsigned long long ns = 0;
            if (f && fscanf(f, "%llu", &ns) == 1) total += ns / 1e6;
            if (f) fclose(f);
        }
    closedir(dir);
    return total;
}

/* Windows of other clients, or windows gone already, make requests fail;
 * none of that matters here. */
static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

/* The _NET_WM_PID of `w`, or 0. */
static long window_pid(Display* d, Window w) {
    static Atom pid_atom = None;
    if (pid_atom == None) pid_atom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = NULL;
    long pid = 0;
    if (XGetWindowProperty(d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
            Success &&
        data && n == 1 && format == 32)
        pid = (long)*(unsigned long*)data;
    if (data) XFree(data);
    return pid;
}

/* Waits up to `wait_ms` for an X event: 1 with one, 0 without. */
static int next_event(Display* d, XEvent* ev, int wait_ms) {
    if (!XPending(d)) {
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, wait_ms);
        if (!XPending(d)) return 0;
    }
    XNextEvent(d, ev);
    return 1;
}

int main(int argc, char** argv) {
    int settle = 500, timeout = 20000, i = 1;
    for (; i < argc && argv[i][0] == '-'; i += 2) {
        if (i + 1 >= argc) break;
        if (strcmp(argv[i], "-s") == 0)
            settle = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "-t") == 0)
            timeout = atoi(argv[i + 1]);
        else
            break;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: mapwait [-s SETTLE_MS] [-t TIMEOUT_MS] PROGRAM [ARG...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "mapwait: cannot open display\n");
        return 2;
    }
    fcntl(ConnectionNumber(d), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(ignore_errors);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
#ifdef MAPWAIT_DAMAGE
    int damage_event = 0, damage_error = 0;
    const int have_damage = XDamageQueryExtension(d, &damage_event, &damage_error);
#else
    const int have_damage = 0;
#endif
    XSync(d, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        execvp(argv[i], argv + i);
        _exit(127);
    }

    double map_ms = -1, paint_ms = -1;
    long hwm_map = -1;
    double cpu_map = -1;
#ifdef MAPWAIT_DAMAGE
    Window shown = None; /* the window whose first drawing is waited for */
#endif
    const double deadline = start + timeout;
    XEvent ev;
    while ((map_ms < 0 || (have_damage && paint_ms < 0)) && now_ms() < deadline) {
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "mapwait: %s ended before its window was shown\n", argv[i]);
            return 1;
        }
        /* A window that is never drawn into is given 5 s after its map. */
        if (map_ms >= 0 && now_ms() - start > map_ms + 5000) break;
        /* A short wait, so that a program that fails to start is noticed. */
        if (!next_event(d, &ev, 20)) continue;
        if (ev.type == CreateNotify && !ev.xcreatewindow.override_redirect) {
#ifdef MAPWAIT_DAMAGE
            /* Before the window can be drawn into; input-only windows refuse. */
            if (have_damage) XDamageCreate(d, ev.xcreatewindow.window, XDamageReportNonEmpty);
            XFlush(d);
#endif
        } else if (ev.type == MapNotify && map_ms < 0 && !ev.xmap.override_redirect &&
                   ev.xmap.event == root) {
            const double t = now_ms();
            const long pid = window_pid(d, ev.xmap.window);
            if (pid != 0 && pid != child) continue;
            map_ms = t - start;
            hwm_map = peak_kb(child);
            cpu_map = cpu_ms(child);
#ifdef MAPWAIT_DAMAGE
            shown = ev.xmap.window;
#endif
        }
#ifdef MAPWAIT_DAMAGE
        else if (have_damage && ev.type == damage_event + XDamageNotify) {
            const XDamageNotifyEvent* de = (const XDamageNotifyEvent*)&ev;
            if (map_ms >= 0 && de->drawable == shown && paint_ms < 0) paint_ms = now_ms() - start;
        }
#endif
    }
    if (map_ms < 0) {
        fprintf(stderr, "mapwait: no window mapped within %d ms\n", timeout);
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
        return 1;
    }
    if (settle > 0) usleep((useconds_t)settle * 1000);
    const long hwm_settled = peak_kb(child);
    kill(child, SIGTERM);
    int status;
    waitpid(child, &status, 0);
    printf("map_ms=%.2f paint_ms=%.2f cpu_map_ms=%.2f hwm_map_kb=%ld hwm_settled_kb=%ld\n", map_ms, paint_ms,
           cpu_map, hwm_map, hwm_settled);
    XCloseDisplay(d);
    return 0;
}
