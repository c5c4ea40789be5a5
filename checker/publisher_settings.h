// Settings: the main window's credit line (Label1) and its link label (surlAd)
// with the address it opens. Change them here only.
#pragma once

// The credit line, UTF-16.
inline constexpr wchar_t kCreditLine[] = L"Korvane checker team";
// The text of the link label, UTF-16.
inline constexpr wchar_t kPublisherName[] = L"Korvane home page";
// The address that the link label opens, ANSI. The project has no home page of
// its own yet: an address under the reserved example.org domain.
inline constexpr char kPublisherUrl[] = "https://korvane.example.org/";
