"""Reads the release's fixed texts from src/resources/release_texts.h (one source for both)."""
import re


def texts(root):
    src = open(root + "/src/resources/release_texts.h", encoding="utf-8").read()
    out = {}
    for m in re.finditer(r"constexpr std::string_view (k\w+)\s*=\s*((?:\s*\"[^\"]*\")+)\s*;", src):
        out[m.group(1)] = "".join(re.findall(r"\"([^\"]*)\"", m.group(2)))
    return out
