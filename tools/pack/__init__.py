"""Packaging tool for the installer: writes and reads package indexes and the package file."""
