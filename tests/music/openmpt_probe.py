"""Loads a module with libopenmpt (through ctypes) and returns everything the
library logged while loading, its load warnings, title, type and duration."""
import ctypes
import ctypes.util

_LOG = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_void_p)


def _lib():
    name = ctypes.util.find_library("openmpt") or "libopenmpt.so.0"
    lib = ctypes.CDLL(name)
    lib.openmpt_module_create_from_memory2.restype = ctypes.c_void_p
    lib.openmpt_module_create_from_memory2.argtypes = [
        ctypes.c_char_p, ctypes.c_size_t, _LOG, ctypes.c_void_p, ctypes.c_void_p,
        ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.c_void_p, ctypes.c_void_p]
    lib.openmpt_module_get_metadata.restype = ctypes.c_void_p
    lib.openmpt_module_get_metadata.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.openmpt_free_string.argtypes = [ctypes.c_void_p]
    lib.openmpt_module_get_duration_seconds.restype = ctypes.c_double
    lib.openmpt_module_get_duration_seconds.argtypes = [ctypes.c_void_p]
    lib.openmpt_module_destroy.argtypes = [ctypes.c_void_p]
    return lib


def probe(data):
    """dict(log=[...], warnings=str, title=str, type=str, duration=float) or None
    when libopenmpt cannot open the data."""
    lib = _lib()
    messages = []
    callback = _LOG(lambda msg, user: messages.append(msg.decode("utf-8", "replace")))
    err = ctypes.c_int(0)
    mod = lib.openmpt_module_create_from_memory2(data, len(data), callback, None, None, None,
                                                 ctypes.byref(err), None, None)
    if not mod:
        return None

    def meta(key):
        p = lib.openmpt_module_get_metadata(mod, key.encode())
        text = ctypes.string_at(p).decode("utf-8", "replace")
        lib.openmpt_free_string(p)
        return text

    result = {"log": messages, "warnings": meta("warnings"), "title": meta("title"),
              "type": meta("type"), "duration": lib.openmpt_module_get_duration_seconds(mod)}
    lib.openmpt_module_destroy(mod)
    return result
