/* Presses keys through kwin's fake-input protocol, as a keyboard would: each argument is an
 * evdev key code with the time it is held, "63" or "60:800" (ms, 60 when not given).
 * Needs KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 in kwin's environment. */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input* fake_input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    /* Plasma 6 offers version 5, whose destroy is a request; 5.27's protocol file ends at 4. */
    const uint32_t highest = (uint32_t)org_kde_kwin_fake_input_interface.version;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                                      version < highest ? version : highest);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void sleep_ms(long ms) {
    struct timespec time = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&time, NULL);
}

int main(int argc, char** argv) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fake_keys: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    wl_display_roundtrip(display);
    if (!fake_input) {
        fprintf(stderr, "fake_keys: the compositor offers no org_kde_kwin_fake_input 4\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake_input, "Horchwerk tests", "pressing keys");
    for (int i = 1; i < argc; ++i) {
        char* end = NULL;
        const unsigned long code = strtoul(argv[i], &end, 10);
        const long held = *end == ':' ? strtol(end + 1, NULL, 10) : 60;
        org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)code, 1);
        wl_display_roundtrip(display);
        sleep_ms(held);
        org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)code, 0);
        wl_display_roundtrip(display);
        sleep_ms(60);
    }
    if (wl_proxy_get_version((struct wl_proxy*)fake_input) >= 5)
        org_kde_kwin_fake_input_destroy(fake_input);
    else
        wl_proxy_destroy((struct wl_proxy*)fake_input);
    /* A protocol error stays with the connection, so the last round trip reports any. */
    const int sent = wl_display_roundtrip(display);
    wl_display_disconnect(display);
    if (sent < 0) {
        fprintf(stderr, "fake_keys: the compositor refused the keys\n");
        return 1;
    }
    return 0;
}
