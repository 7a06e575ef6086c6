# SPDX-License-Identifier: MIT
"""What the end-to-end tests type on their first start, in the Qt window and
in the Win32 one alike: (scale, typed text) rows, a decimal point and a comma
in each of the four fields."""

CONVERSION_TABLE = [("C", "36.6"), ("C", "-17,5"), ("F", "98.6"), ("F", "-40,25"),
                    ("R", "80.8"), ("R", "12,5"), ("K", "310.15"), ("K", "0,5")]
