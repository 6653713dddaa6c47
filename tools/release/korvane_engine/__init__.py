"""Stand-in setup engine of the Korvane launcher (catalog and kit scripts)."""

# The release this engine belongs to; a freshly installed kit carries the same.
LAUNCHER_RELEASE = "0.4.3"
