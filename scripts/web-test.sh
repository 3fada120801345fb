#!/usr/bin/env bash
# Plays the browser build (scripts/web.sh) in Debian's Chromium, headless, at a phone's size
# (tests/browser). The test driver comes from npm, pinned by tests/browser/package-lock.json, and
# drives the system's Chromium; it never downloads a browser.
set -euo pipefail
cd "$(dirname "$0")/../tests/browser"
if ! command -v npm >/dev/null 2>&1; then
  echo "npm is missing: install Node.js 20 or later with npm" >&2
  exit 1
fi
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
node --test --test-concurrency=1 --test-reporter=spec "$@" ./*.test.mjs
