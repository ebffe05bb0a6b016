/*
 * Breaks text into lines, shortens lines with an ellipsis and places them in a box, measuring only
 * through the TextWidth callback that each canvas supplies. LayoutText splits the text into
 * paragraphs at line feeds and wraps each greedily at blanks. It then drops rows below the box and
 * elides lines that are too wide, as the format asks, and finally places each line by the
 * horizontal and vertical alignment. Elide uses a binary search for the longest whole-character
 * prefix that fits with an ellipsis. Cuts fall on character boundaries found by decoding UTF-8.
 */
#include "canvas/text_layout.h"

#include <algorithm>
#include <cmath>

#include "base/utf.h"

namespace kv {
namespace {

// Byte offsets where characters end, so that cuts never split a character.
std::vector<std::size_t> CharacterEnds(std::string_view text) {
  std::vector<std::size_t> ends;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t c;
    std::size_t length = DecodeUtf8(text, at, c);
    // A broken byte counts as a one-byte character, so the loop always advances and the last end
    // equals the text's size.
    at += length == 0 ? 1 : length;
    ends.push_back(at);
  }
  return ends;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> SplitParagraphs(std::string_view text) {
  std::vector<std::string_view> paragraphs;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    // The last piece runs to the end. A text ending in a line feed yields an empty last paragraph,
    // and an empty text yields one empty paragraph.
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
    // A carriage return before the line feed is dropped, so CRLF text splits like LF text.
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    paragraphs.push_back(paragraph);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return paragraphs;
}

std::vector<std::string_view> SplitWords(std::string_view paragraph) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    // Runs of blanks separate words without producing empty words; only the space character counts
    // as a blank.
    if (paragraph[at] == ' ') {
      ++at;
      continue;
    }
    std::size_t end = paragraph.find(' ', at);
    if (end == std::string_view::npos) end = paragraph.size();
    words.push_back(paragraph.substr(at, end - at));
    at = end;
  }
  return words;
}

// Greedy filling: as many words on a line as fit; a word wider than the box
// stands on its own line.
std::vector<std::string> WrapParagraph(std::string_view paragraph, double maxWidth, const TextWidth& width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string_view word : SplitWords(paragraph)) {
    if (line.empty()) {
      // The first word of a line is always taken, even when it is wider than maxWidth.
      line = word;
      continue;
    }
    std::string longer = line + " " + std::string(word);
    // The joined line is measured as a whole rather than summed word by word, so the callback sees
    // the line's actual blank between words.
    if (width(longer) <= maxWidth) {
      line = std::move(longer);
    } else {
      lines.push_back(std::move(line));
      line = word;
    }
  }
  // Pushed even when empty, so an empty paragraph still takes a row.
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace

std::string Elide(std::string_view text, double maxWidth, const TextWidth& width, bool always) {
  if (!always && width(text) <= maxWidth) return std::string(text);
  std::vector<std::size_t> ends = CharacterEnds(text);
  // Widths grow with the number of characters kept: search the longest start that fits.
  std::size_t low = 0, high = ends.size();
  // fits(count) measures the first count characters, with trailing blanks removed, followed by the
  // ellipsis.
  auto fits = [&](std::size_t count) {
    std::string_view start = TrimTrailingBlanks(text.substr(0, count == 0 ? 0 : ends[count - 1]));
    return width(std::string(start) + std::string(kEllipsis)) <= maxWidth;
  };
  while (low < high) {
    // Rounding the middle up keeps the search moving when low = middle. low ends at the largest
    // count that fits, or at 0 when not even the ellipsis alone fits.
    std::size_t middle = (low + high + 1) / 2;
    if (fits(middle)) low = middle;
    else high = middle - 1;
  }
  // With low at 0 the result is the ellipsis alone, even when that is wider than maxWidth.
  std::string_view kept = TrimTrailingBlanks(text.substr(0, low == 0 ? 0 : ends[low - 1]));
  return std::string(kept) + std::string(kEllipsis);
}

std::vector<TextLine> LayoutText(const CanvasRect& box, std::string_view text, const TextFormat& format,
                                 double lineHeight, const TextWidth& width) {
  // A reversed box counts as width 0, so with word wrap every word stands on its own line.
  double boxWidth = std::max(0.0, box.Width());
  std::vector<std::string> lines;
  if (format.wordWrap) {
    for (std::string_view paragraph : SplitParagraphs(text)) {
      for (std::string& line : WrapParagraph(paragraph, boxWidth, width)) lines.push_back(std::move(line));
    }
  } else {
    // One line: line breaks count as blanks, as a single-line label shows them.
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    lines.push_back(std::move(line));
  }

  // Rows are cut only when wrapping, and at least one row stays, so a box shorter than one line
  // still shows the first. A box height of 50 with a line height of 14 keeps floor(3.57) = 3 rows.
  if (format.wordWrap && (format.clip || format.ellipsis) && lineHeight > 0) {
    std::size_t fitting = static_cast<std::size_t>(std::max(1.0, std::floor(box.Height() / lineHeight)));
    if (lines.size() > fitting) {
      lines.resize(fitting);
      // always forces the ellipsis, because the last kept line may fit on its own while text
      // follows it.
      if (format.ellipsis) lines.back() = Elide(lines.back(), boxWidth, width, true);
    }
  }
  if (format.ellipsis) {
    for (std::string& line : lines) {
      if (width(line) > boxWidth) line = Elide(line, boxWidth, width);
    }
  }

  double blockHeight = lineHeight * static_cast<double>(lines.size());
  double top = box.top;
  // When centred, a block taller than the box starts above box.top by half the excess.
  if (format.vertical == VerticalAlign::Centre) top = box.top + (box.Height() - blockHeight) / 2;
  else if (format.vertical == VerticalAlign::Bottom) top = box.bottom - blockHeight;

  std::vector<TextLine> placed;
  placed.reserve(lines.size());
  for (std::string& line : lines) {
    double lineWidth = width(line);
    double left = box.left;
    // Centre and right alignment put a line left of box.left when the line is wider than the box.
    if (format.horizontal == HorizontalAlign::Centre) left = box.left + (box.Width() - lineWidth) / 2;
    else if (format.horizontal == HorizontalAlign::Right) left = box.right - lineWidth;
    placed.push_back({std::move(line), left, top});
    top += lineHeight;
  }
  return placed;
}

}  // namespace kv
