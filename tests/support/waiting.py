# Waiting for a condition, as the Python suites wait for a desktop, a window or the program.
import time


def wait_for(check, timeout, step=0.2):
    """Calls `check` every `step` seconds until it gives a true value or `timeout` seconds have
    passed; gives its last value."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)
