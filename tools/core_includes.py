#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that each core folder includes only the folders its library links.

Each core folder X is the static library gradix_X, declared in X/CMakeLists.txt.
A source of X may write `#include "Y/..."` for another folder Y of the tree
only when Y is a core folder and target_link_libraries(gradix_X ...) names
gradix_Y itself. Only direct links count, not those that come along through
another library's PUBLIC links: each library's own line then lists every
folder it uses, and dropping a link from one library cannot leave another
using that folder unannounced. Every library exports the source root, so a
wrong include compiles, and one of a header-only type links too; this check
fails it all the same. A direct link to a core library whose folder no source
includes fails as well, so that the links say exactly what the code uses.

    tools/core_includes.py [source root]   (default: this script's tree)
"""
import pathlib
import re
import sys

CORE = ("convert", "report", "i18n", "sysinfo", "form")
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def direct_links(cmake_file, library):
    """The core folders whose libraries target_link_libraries(library ...) names."""
    text = "\n".join(line.split("#", 1)[0] for line in cmake_file.read_text().splitlines())
    calls = re.findall(r"\btarget_link_libraries\s*\(\s*" + library + r"\s([^)]*)\)", text)
    if not calls:
        return None
    named = {word for call in calls for word in call.split()}
    return {folder for folder in CORE if "gradix_" + folder in named}


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[1])
    tree_folders = {entry.name for entry in root.iterdir() if entry.is_dir()}
    problems = []
    for folder in CORE:
        library = "gradix_" + folder
        cmake_file = root / folder / "CMakeLists.txt"
        links = direct_links(cmake_file, library)
        if links is None:
            problems.append(f"{folder}/CMakeLists.txt: no target_link_libraries({library} ...)")
            continue
        used = set()
        sources = sorted(p for p in (root / folder).rglob("*") if p.suffix in SOURCE_SUFFIXES)
        for source in sources:
            name = source.relative_to(root).as_posix()
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match or match.group(1) == folder or match.group(1) not in tree_folders:
                    continue
                included = match.group(1)
                used.add(included)
                if included not in CORE:
                    problems.append(f"{name}:{number}: includes {included}/, which is not a core "
                                    f"folder: the core uses no view or tool")
                elif included not in links:
                    problems.append(f"{name}:{number}: includes {included}/, but {library} does "
                                    f"not link gradix_{included} ({folder}/CMakeLists.txt)")
        for unused in sorted(links - used - {folder}):
            problems.append(f"{folder}/CMakeLists.txt: {library} links gradix_{unused}, but no "
                            f"source of {folder}/ includes {unused}/")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or link(s) across the core's layers to fix")
        return 1
    print("each core folder includes exactly the folders its library links")
    return 0


if __name__ == "__main__":
    sys.exit(main())
