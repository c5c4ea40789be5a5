// The description of the main form TfrmMain: the form's own settings, then
// every component with its settings in the order the description makes them,
// and the wiring of the events to the form's handlers. Bounds are left, top,
// width and height within the parent, in pixels. Every skinned control wears
// the WinXP look, the one look the layer draws.
#include "Unit1.h"
#include "control_ids.h"
#include "publisher_settings.h"

namespace {

// The skin frame's colours.
constexpr TColor kFrameBorderColor = 13118464;  // red 0, green 44, blue 200
constexpr TColor kFrameColor = 14609391;        // red 239, green 235, blue 222
constexpr TColor kFileNameBorderColor = 6842472;  // grey 104, 104, 104

TFont MakeFont(const wchar_t* name, int height, TColor color, unsigned style) {
  TFont font;
  font.Name = name;
  font.Height = height;
  font.Color = color;
  font.Style = style;
  font.Charset = DEFAULT_CHARSET;
  return font;
}

// The settings that the four verdict boxes share.
void DescribeVerdictBox(TsuiCheckBox* box, const char* name, int id, int left, int top, int width,
                        const std::wstring& caption, int tabOrder) {
  box->Name = name;
  box->SetControlId(id);
  box->SetBounds(left, top, width, 19);
  box->SetCaption(caption);
  box->SetChecked(false);
  box->SetAutoSize(true);
  box->SetTabStop(true);
  box->SetTabOrder(tabOrder);
}

}  // namespace

void TfrmMain::LoadDescription() {
  // The form itself.
  Name = "frmMain";
  SetCaption(L"Korvane 2.5 Build0503");
  SetBounds(323, 134, Width(), Height());
  SetClientSize(390, 234);
  SetBorderStyle(bsSingle);
  SetColor(clBtnFace);
  SetFont(MakeFont(L"MS Sans Serif", -11, clWindowText, 0));
  // Designed unscaled at 96 pixels per inch (text height 13): pixels as given.
  OldCreateOrder = false;
  OnCreate = Handler(this, &TfrmMain::FormCreate);
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  // The skin frame, which takes the system frame away.
  sfrmMain = new TsuiForm(this, this);
  sfrmMain->Name = "sfrmMain";
  sfrmMain->SetControlId(kIdSkinFrame);
  sfrmMain->SetBounds(3, 0, 384, 231);
  sfrmMain->SetBorderColor(kFrameBorderColor);
  sfrmMain->SetBorderWidth(3);
  sfrmMain->SetColor(kFrameColor);
  sfrmMain->SetRoundCorner(13);
  sfrmMain->SetCaption(Caption());
  sfrmMain->SetTitleFont(MakeFont(L"Tahoma", -11, clWhite, fsBold));
  // The control-box button shows its own picture, not the application's icon.
  // No menu is attached, so no menu bar shows.
  {
    TsuiTitleBarButton controlBox, close, minimize;
    controlBox.ButtonType = suiControlBox;
    close.ButtonType = suiClose;
    minimize.ButtonType = suiMin;
    for (TsuiTitleBarButton* button : {&controlBox, &close, &minimize}) {
      button->Top = 5;
      button->Visible = true;
    }
    sfrmMain->SetTitleBarButtons({controlBox, close, minimize});

    TsuiTitleBarSection left, right, client;
    left.Align = suiLeft;
    left.AutoSize = true;
    left.Width = 35;
    right.Align = suiRight;
    right.AutoSize = true;
    right.Width = 35;
    client.Align = suiClient;  // stretched between the two
    client.AutoSize = false;
    client.Width = 10;
    sfrmMain->SetTitleBarSections({left, right, client});
  }

  Label2 = new TLabel(this, sfrmMain);
  Label2->Name = "Label2";
  Label2->SetAutoSize(false);
  Label2->SetBounds(24, 57, 49, 23);
  Label2->SetCaption(L"\u6587\u4EF6\u540D");  // 文件名

  surlAd = new TsuiURLLabel(this, sfrmMain);
  surlAd->Name = "surlAd";
  surlAd->SetControlId(kIdLinkLabel);
  surlAd->SetBounds(240, 208, 145, 17);
  surlAd->SetCaption(kPublisherName);
  surlAd->URL = kPublisherUrl;
  surlAd->SetFont(MakeFont(L"MS Sans Serif", -11, clBlue, fsUnderline));
  surlAd->FontLinkColor = clBlue;
  surlAd->FontHoverColor = clRed;

  Label1 = new TLabel(this, sfrmMain);
  Label1->Name = "Label1";
  Label1->SetAutoSize(false);
  Label1->SetBounds(24, 208, 161, 17);
  Label1->SetCaption(kCreditLine);

  sbtnScsng = new TsuiButton(this, sfrmMain);
  sbtnScsng->Name = "sbtnScsng";
  sbtnScsng->SetControlId(kIdScanButton);
  sbtnScsng->SetBounds(312, 56, 49, 17);
  sbtnScsng->SetCaption(L"\u626B\u63CF(&S)");  // 扫描(&S)
  sbtnScsng->SetTabOrder(1);
  sbtnScsng->OnClick = Handler(this, &TfrmMain::sbtnScsngClick);

  sedtFnm = new TsuiEdit(this, sfrmMain);
  sedtFnm->Name = "sedtFnm";
  sedtFnm->SetControlId(kIdFileNameEdit);
  sedtFnm->SetBounds(72, 56, 241, 17);
  sedtFnm->SetReadOnly(true);
  sedtFnm->SetTabOrder(2);
  sedtFnm->SetBorderColor(kFileNameBorderColor);

  schkMhd = new TsuiCheckBox(this, sfrmMain);
  DescribeVerdictBox(schkMhd, "schkMhd", kIdMultiHeadBox, 24, 120, 129,
                     L"\u5305\u542B\u591A\u4E2A\u53EF\u6267\u884C\u6587\u4EF6", 3);  // 包含多个可执行文件
  schkMhd->OnClick = Handler(this, &TfrmMain::schkMhdClick);

  schkEld = new TsuiCheckBox(this, sfrmMain);
  DescribeVerdictBox(schkEld, "schkEld", kIdLoaderBox, 24, 152, 117,
                     L"\u7ECF\u8FC7\u5916\u58F3\u52A0\u5BC6\u4FDD\u62A4", 4);  // 经过外壳加密保护
  schkEld->OnClick = Handler(this, &TfrmMain::schkEldClick);

  schkReg = new TsuiCheckBox(this, sfrmMain);
  DescribeVerdictBox(schkReg, "schkReg", kIdRegistryBox, 232, 120, 105,
                     L"\u8BD5\u56FE\u4FEE\u6539\u6CE8\u518C\u8868", 5);  // 试图修改注册表
  schkReg->OnClick = Handler(this, &TfrmMain::schkRegClick);

  schkNtw = new TsuiCheckBox(this, sfrmMain);
  DescribeVerdictBox(schkNtw, "schkNtw", kIdNetworkBox, 232, 152, 93,
                     L"\u5177\u6709\u7F51\u7EDC\u529F\u80FD", 6);  // 具有网络功能
  schkNtw->OnClick = Handler(this, &TfrmMain::schkNtwClick);

  // On the form itself: the theme manager and the open dialog. The manager is
  // designed in the WinXP style over sfrmMain, sbtnScsng, sedtFnm and the four
  // boxes, which wear that one look already.
  stmMain = new TsuiThemeManager(this);
  stmMain->Name = "stmMain";

  opdlgFnm = new TOpenDialog(this);
  opdlgFnm->Name = "opdlgFnm";
  opdlgFnm->Title = "\xB4\xF2\xBF\xAA";  // 打开
  opdlgFnm->Filter = "Binaries|*.exe;*.dll";
  opdlgFnm->DefaultExt = "exe";
  opdlgFnm->FileName = "";

  Loaded();
}
