// A window of its own that shows a long text: resizable, never modal (it blocks
// no other window and no other window blocks it), the text read-only but
// selectable and copyable, with a button that copies all of it and one that
// closes the window. Closing hides it; the object keeps it for the next Show.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TextWindow {
 public:
  // title: CP932; the window's size in pixels the first time it is shown.
  TextWindow(std::string_view title, int width, int height);
  ~TextWindow();
  TextWindow(const TextWindow&) = delete;
  TextWindow& operator=(const TextWindow&) = delete;

  // Shows the window (again), raised and active, scrolled to the text's end.
  void Show();
  bool IsVisible() const;
  void Close();

  // The text (CP932, CR LF line ends), and more of it at the end: the view
  // follows the end unless the user has scrolled away from it.
  void SetText(std::string_view text);
  void AppendText(std::string_view text);
  std::string Text() const;
  // The text the user has selected (CP932, CR LF); empty when none.
  std::string SelectedText() const;
  // Selects all of it and copies it to the clipboard (the copy button).
  void CopyAll();

  // For tests: the window's size in pixels, a resize, whether the view shows
  // the text's last line, and a picture of the window as PNG.
  int Width() const;
  int Height() const;
  void Resize(int width, int height);
  bool ShowsEnd() const;
  bool SaveScreenshot(const std::string& pngPath) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
