"""Procedural artwork of KRYLA Artpack #2: the skin, its sprites, pictures and text art."""
