// Labels, which their parent draws: the text inside the label's bounds on the
// parent's background, as the display shows it, and the parent's repaint of
// the label's place when its text changes, when it moves and when it goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawn_text.h"
#include "form.h"
#include "gui_support.h"
#include "label.h"

namespace {

using qorvix::test::ApplicationScope;
using qorvix::test::BackgroundProblems;
using qorvix::test::PixelAt;
using qorvix::test::TextPlace;
using qorvix::test::TextProblems;

constexpr COLORREF kBackground = RGB(239, 235, 222);
constexpr RECT kBounds{20, 20, 180, 40};
constexpr RECT kMovedBounds{20, 70, 180, 90};
// Room enough for the one letter "W" at the start of kBounds.
constexpr RECT kShortTextBounds{20, 20, 36, 40};

void SetBoundsRect(TLabel& label, const RECT& r) { label.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// A form with one label on it, black on the form's colour.
struct TLabelForm : TForm {
  explicit TLabelForm(TComponent* owner) : TForm(owner, L"TLabelForm") {
    SetBounds(100, 100, 10, 10);
    SetClientSize(300, 120);
    SetColor(kBackground);
    TFont font = Font();
    font.Color = clBlack;
    SetFont(font);
    label = new TLabel(this, this);
    SetBoundsRect(*label, kBounds);
    label->SetCaption(L"WWWW WWWW");
  }
  TLabel* label;
};

// The form, shown, in an application of its own.
class ShownLabelForm {
 public:
  ShownLabelForm() {
    Application->CreateForm(form_);
    form_->Show();
    qorvix::test::Pump();
    dc_ = std::make_unique<WindowDc>(form_->Handle());
  }
  TLabelForm& operator*() const { return *form_; }
  TLabelForm* operator->() const { return form_; }

  // The label's text may show in `bounds`, in the form's client area.
  TextPlace Place(const RECT& bounds) const {
    RECT client{};
    GetClientRect(form_->Handle(), &client);
    return TextPlace{bounds, RGB(0, 0, 0), kBackground, client};
  }
  // The form's client area as the display shows it.
  PixelAt Display() const {
    const HDC dc = dc_->Dc();
    return [dc](int x, int y) { return GetPixel(dc, x, y); };
  }

 private:
  ApplicationScope scope_;
  TLabelForm* form_ = nullptr;
  std::unique_ptr<WindowDc> dc_;
};

TEST(Labels, TheParentDrawsTheTextInTheBoundsAndRepaintsThemWhenTheTextChangesTheLabelMovesOrGoes) {
  struct Change {
    const char* name;
    std::function<void(TLabelForm&)> make;
    // Where the text shows afterwards (nowhere when empty), and where only
    // the background.
    RECT text;
    RECT background;
  };
  const std::vector<Change> changes = {
      {"caption shortened", [](TLabelForm& f) { f.label->SetCaption(L"W"); }, kShortTextBounds,
       RECT{kShortTextBounds.right + qorvix::test::kMarginPixels, kBounds.top, kBounds.right, kBounds.bottom}},
      {"moved", [](TLabelForm& f) { SetBoundsRect(*f.label, kMovedBounds); }, kMovedBounds, kBounds},
      {"destroyed", [](TLabelForm& f) { delete f.label; }, RECT{}, kBounds},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ShownLabelForm form;
    ASSERT_EQ(TextProblems(form.Display(), form.Place(kBounds)), "") << "as the form shows";
    // Nothing left to paint but what the change asks for.
    ValidateRect(form->Handle(), nullptr);
    change.make(*form);
    UpdateWindow(form->Handle());
    if (!IsRectEmpty(&change.text)) EXPECT_EQ(TextProblems(form.Display(), form.Place(change.text)), "");
    EXPECT_EQ(BackgroundProblems(form.Display(), form.Place(change.background), change.background), "");
  }
}

}  // namespace
