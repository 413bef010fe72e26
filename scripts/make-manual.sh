#!/usr/bin/env bash
# Builds docs/help.pdf from the Chinese manual in docs/manual (Markdown, pictures, print CSS).
# Only needed when the manual changes; the program build uses the committed PDF.
# Needs pandoc, weasyprint and fonts-noto-cjk:
#   apt-get install -y --no-install-recommends pandoc weasyprint fonts-noto-cjk
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source_dir=$root/docs/manual
html=$(mktemp --suffix=.html)
trap 'rm -f "$html"' EXIT

for tool in pandoc weasyprint; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (see the head of this script)" >&2; exit 1; }
done
fc-list : family | grep 'Noto Sans CJK SC' >/dev/null || { echo "fonts-noto-cjk is missing" >&2; exit 1; }

# east_asian_line_breaks: a line break inside Chinese text joins without a space.
pandoc "$source_dir/manual.md" --from markdown+east_asian_line_breaks --to html5 --standalone --toc --toc-depth=2 \
    --template "$source_dir/template.html" --metadata pagetitle="触控调试软件 用户手册" --output "$html"
# Pictures are resolved against the manual's folder.
weasyprint --base-url "$source_dir/" --stylesheet "$source_dir/print.css" "$html" "$root/docs/help.pdf"
echo "written $root/docs/help.pdf"
