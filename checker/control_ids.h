// The IDs of the main window's controls (GetDlgCtrlID), by which tools and
// tests find them among the window's children.
#pragma once

constexpr int kIdSkinFrame = 1000;       // sfrmMain
constexpr int kIdScanButton = 1001;      // sbtnScsng
constexpr int kIdFileNameEdit = 1002;    // sedtFnm
constexpr int kIdMultiHeadBox = 1003;    // schkMhd
constexpr int kIdLoaderBox = 1004;       // schkEld
constexpr int kIdRegistryBox = 1005;     // schkReg
constexpr int kIdNetworkBox = 1006;      // schkNtw
constexpr int kIdLinkLabel = 1009;       // surlAd
