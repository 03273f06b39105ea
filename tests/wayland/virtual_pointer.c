/* A pointer for the Wayland window tests: a client of the compositor's virtual pointer
 * protocol, which the compositor treats as one more mouse. Reads one command a line from
 * standard input and answers "ok" once the compositor has taken it (a round trip):
 *
 *   to X Y        the pointer to X, Y of the output (its size given as the arguments)
 *   by DX DY      the pointer moved by DX, DY
 *   down / up     the left button pressed / released
 *
 *   virtual_pointer WIDTH HEIGHT
 */
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "virtual_device.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: virtual_pointer WIDTH HEIGHT\n");
    return 2;
  }
  const uint32_t width = (uint32_t)atoi(argv[1]), height = (uint32_t)atoi(argv[2]);
  struct wl_display* display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "virtual_pointer: no compositor\n");
    return 1;
  }
  struct virtual_device_globals found = {&zwlr_virtual_pointer_manager_v1_interface, NULL, NULL};
  virtual_device_find(display, &found);
  struct zwlr_virtual_pointer_manager_v1* manager = found.manager;
  struct wl_seat* seat = found.seat;
  if (!manager) {
    fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  struct zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  wl_display_roundtrip(display);
  printf("ready\n");
  fflush(stdout);
  char line[128];
  while (fgets(line, sizeof line, stdin)) {
    int x = 0, y = 0;
    if (sscanf(line, "to %d %d", &x, &y) == 2) {
      zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), (uint32_t)x, (uint32_t)y, width,
                                              height);
    } else if (sscanf(line, "by %d %d", &x, &y) == 2) {
      zwlr_virtual_pointer_v1_motion(pointer, now_ms(), wl_fixed_from_int(x),
                                     wl_fixed_from_int(y));
    } else if (strncmp(line, "down", 4) == 0 || strncmp(line, "up", 2) == 0) {
      zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT,
                                     line[0] == 'd' ? WL_POINTER_BUTTON_STATE_PRESSED
                                                    : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      fprintf(stderr, "virtual_pointer: what is %s", line);
      return 2;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    if (wl_display_roundtrip(display) < 0) return 1;
    printf("ok\n");
    fflush(stdout);
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
