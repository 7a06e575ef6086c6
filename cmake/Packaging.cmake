# SPDX-License-Identifier: MIT
# The Debian package is built from debian/ with debhelper (tools/package.sh
# here, tools/debian-source.sh from a source package in clean chroots), which
# installs the copyright file, the changelog and the lintian overrides itself:
# the build installs only the program's own files.
