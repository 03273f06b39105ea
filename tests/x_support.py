"""Small helpers shared by the tests that drive real windows under Xvfb."""
import time


class Failure(Exception):
    pass


def check(cond, message):
    if not cond:
        raise Failure(message)


def wait_until(fn, what, timeout=10.0, interval=0.02):
    """Polls fn until it returns a true value; returns that value."""
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        last = fn()
        if last:
            return last
        time.sleep(interval)
    raise Failure(f"timed out waiting for {what} (last: {last!r})")
