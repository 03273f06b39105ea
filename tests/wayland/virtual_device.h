/* What both virtual input clients of the Wayland window tests need: the device manager the
 * compositor offers (`manager_interface`) and its first seat, found on the registry, and the
 * event time the protocols take. Include once, from the client's own file. */
#include <string.h>
#include <time.h>
#include <wayland-client.h>

struct virtual_device_globals {
  const struct wl_interface* manager_interface;
  void* manager;
  struct wl_seat* seat;
};

static void virtual_device_global(void* data, struct wl_registry* registry, uint32_t name,
                                  const char* interface, uint32_t version) {
  struct virtual_device_globals* g = data;
  (void)version;
  if (strcmp(interface, g->manager_interface->name) == 0)
    g->manager = wl_registry_bind(registry, name, g->manager_interface, 1);
  else if (strcmp(interface, wl_seat_interface.name) == 0 && !g->seat)
    g->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
}
static void virtual_device_global_remove(void* data, struct wl_registry* registry,
                                         uint32_t name) {
  (void)data, (void)registry, (void)name;
}

/* Fills `g` (its manager_interface set) from the display's registry, after one round trip. */
static void virtual_device_find(struct wl_display* display, struct virtual_device_globals* g) {
  static const struct wl_registry_listener listener = {virtual_device_global,
                                                       virtual_device_global_remove};
  wl_registry_add_listener(wl_display_get_registry(display), &listener, g);
  wl_display_roundtrip(display);
}

static uint32_t now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}
