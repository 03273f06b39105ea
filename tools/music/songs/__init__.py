"""The compositions, one module each; build() returns a song.Song."""
