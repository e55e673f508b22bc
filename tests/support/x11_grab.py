#!/usr/bin/env python3
"""Writes what the screen shows in a rectangle as raw RGB bytes to standard output:
x11_grab.py X Y WIDTH HEIGHT. One XGetImage of the root window, about a tenth of
the time ImageMagick's import takes to start up and read the same pixels."""
import ctypes
import sys

ALL_PLANES = ctypes.c_ulong(-1).value
Z_PIXMAP = 2
LSB_FIRST = 0


class Image(ctypes.Structure):
    # The head of Xlib's XImage, up to the colour masks.
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_char)),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
    ]


x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.POINTER(Image)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

x, y, width, height = (int(value) for value in sys.argv[1:5])
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("no display")
image = x11.XGetImage(display, x11.XDefaultRootWindow(display), x, y, width, height, ALL_PLANES, Z_PIXMAP)
if not image:
    sys.exit(f"no image of {width}x{height}+{x}+{y}")
head = image.contents
# A 24-bit screen keeps each pixel in four bytes: blue, green, red and one unused.
if (head.bits_per_pixel, head.byte_order, head.red_mask, head.blue_mask) != (32, LSB_FIRST, 0xFF0000, 0xFF):
    sys.exit(f"a screen of {head.bits_per_pixel} bits per pixel, byte order {head.byte_order}: not handled")
rows = ctypes.string_at(head.data, head.bytes_per_line * height)
pixels = rows if head.bytes_per_line == width * 4 else b"".join(rows[row * head.bytes_per_line :][: width * 4] for row in range(height))
rgb = bytearray(width * height * 3)
rgb[0::3] = pixels[2::4]
rgb[1::3] = pixels[1::4]
rgb[2::3] = pixels[0::4]
sys.stdout.buffer.write(rgb)
x11.XCloseDisplay(display)
