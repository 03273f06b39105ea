"""Whether a picture a full-screen viewer shows reduced at a scale above 1 was decoded for the
device pixels it covers, or for half as many and enlarged: shared by the X and Wayland tests."""
import io
import subprocess

import numpy as np
from PIL import Image


def compare(got, jpeg, djpeg_scale, decoded_size, device_size, rows):
    """`got`: the picture as shown, device_size (w, h), as an int32 array of RGB, `rows` of it.
    The picture is decoded as djpeg decodes it at `djpeg_scale` (M/8, the smallest not below
    the device size, giving `decoded_size`) and reduced with an area filter; the other way,
    the same decoded for half the device size and doubled. Returns what went wrong, or None,
    and a line with the figures."""
    ppm = subprocess.run(["djpeg", "-scale", djpeg_scale, "-ppm", jpeg], capture_output=True, check=True).stdout
    decoded = Image.open(io.BytesIO(ppm)).convert("RGB")
    if decoded.size != decoded_size:
        return f"djpeg -scale {djpeg_scale} gave {decoded.size}", ""
    w, h = device_size
    sharp = np.asarray(decoded.resize((w, h), Image.BOX)).astype(np.int32)[rows]
    doubled = np.asarray(decoded.resize((w // 2, h // 2), Image.BOX)).astype(np.int32)
    doubled = np.repeat(np.repeat(doubled, 2, axis=0), 2, axis=1)[rows]
    # Placed to the pixel: some 0.2 levels off on average, a pixel's shift 0.66 and more.
    off = float(np.abs(got - sharp).mean())
    # Where the two ways differ (stars, a nebula's edges; most of such a picture is black),
    # nearer to the one decoded for the device pixels.
    detail = np.abs(sharp - doubled).max(axis=2) > 16
    off_sharp = float(np.abs(got - sharp)[detail].mean())
    off_doubled = float(np.abs(got - doubled)[detail].mean())
    figures = (f"{off:.2f} levels off the device-size decoding on average; where detail shows "
               f"{off_sharp:.1f}, against {off_doubled:.1f} for the doubled one")
    if off >= 0.4:
        return f"the viewer's picture is {off:.2f} levels off djpeg's at the device size", figures
    if off_sharp >= off_doubled / 1.5:
        return (f"where detail shows, the viewer's picture is {off_sharp:.1f} levels off djpeg's at the "
                f"device size and {off_doubled:.1f} off it decoded for half that and doubled"), figures
    return None, figures
