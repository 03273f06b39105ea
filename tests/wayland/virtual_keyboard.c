/* A keyboard for the Wayland window tests: a client of the compositor's virtual keyboard
 * protocol, which the compositor treats as one more keyboard. It is made once, before the
 * program under test starts, and lives as long as the test; its keymap is the plain US layout
 * compiled by xkbcommon, named as a real keyboard's is. Reads one command a line from standard
 * input and answers "ok" once the compositor has taken it (a round trip):
 *
 *   key NAME      the key whose first level is the keysym NAME (Escape, Return, a, ...)
 *                 pressed and released
 *
 *   virtual_keyboard
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "virtual_device.h"

struct lookup {
  xkb_keysym_t sym;
  xkb_keycode_t found;
};

static void find_key(struct xkb_keymap* keymap, xkb_keycode_t key, void* data) {
  struct lookup* l = data;
  const xkb_keysym_t* syms = NULL;
  if (!l->found && xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms) > 0 &&
      syms[0] == l->sym)
    l->found = key;
}

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "virtual_keyboard: no compositor\n");
    return 1;
  }
  struct virtual_device_globals found = {&zwp_virtual_keyboard_manager_v1_interface, NULL, NULL};
  virtual_device_find(display, &found);
  struct zwp_virtual_keyboard_manager_v1* manager = found.manager;
  struct wl_seat* seat = found.seat;
  if (!manager || !seat) {
    fprintf(stderr, "virtual_keyboard: the compositor offers no virtual keyboard\n");
    return 1;
  }
  struct xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const struct xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  struct xkb_keymap* keymap =
      context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : NULL;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : NULL;
  if (!text) {
    fprintf(stderr, "virtual_keyboard: no US keymap (is xkb-data installed?)\n");
    return 1;
  }
  const size_t size = strlen(text) + 1;
  const int fd = memfd_create("virtual-keyboard-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != (ssize_t)size) {
    fprintf(stderr, "virtual_keyboard: the keymap could not be written\n");
    return 1;
  }
  struct zwp_virtual_keyboard_v1* keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat);
  zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, (uint32_t)size);
  if (wl_display_roundtrip(display) < 0) return 1;
  close(fd);
  printf("ready\n");
  fflush(stdout);
  char line[128];
  while (fgets(line, sizeof line, stdin)) {
    char name[64];
    struct lookup l = {XKB_KEY_NoSymbol, 0};
    if (sscanf(line, "key %63s", name) == 1) l.sym = xkb_keysym_from_name(name, XKB_KEYSYM_NO_FLAGS);
    if (l.sym == XKB_KEY_NoSymbol) {
      fprintf(stderr, "virtual_keyboard: what is %s", line);
      return 2;
    }
    xkb_keymap_key_for_each(keymap, find_key, &l);
    if (!l.found) {
      fprintf(stderr, "virtual_keyboard: no key of the US layout types %s\n", name);
      return 2;
    }
    // The protocol's keys are evdev's codes, 8 below xkb's.
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), l.found - 8, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, now_ms(), l.found - 8, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (wl_display_roundtrip(display) < 0) return 1;
    printf("ok\n");
    fflush(stdout);
  }
  zwp_virtual_keyboard_v1_destroy(keyboard);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  free(text);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  return 0;
}
