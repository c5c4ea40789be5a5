#include "CVesk.h"

namespace {

template <typename Proc>
Proc Lookup(HMODULE module, const char* name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

CVesk::CVesk()
    : m_hModule(nullptr),
      m_pScanFile(nullptr),
      m_pCheckMultiHead(nullptr),
      m_pCheckExeLoader(nullptr),
      m_pCheckRegEdit(nullptr),
      m_pCheckNetwork(nullptr),
      m_bLoaded(false) {
  // By module name alone: the loader looks beside the program first.
  m_hModule = LoadLibraryA("qorvixdll");
  if (m_hModule != nullptr) {
    // All five lookups are made, whichever of them fail.
    m_pScanFile = Lookup<ScanFileProc>(m_hModule, "ScanFile");
    m_pCheckMultiHead = Lookup<CheckProc>(m_hModule, "CheckMultiHead");
    m_pCheckExeLoader = Lookup<CheckProc>(m_hModule, "CheckExeLoader");
    m_pCheckRegEdit = Lookup<CheckProc>(m_hModule, "CheckRegEdit");
    m_pCheckNetwork = Lookup<CheckProc>(m_hModule, "CheckNetwork");
  }
  m_bLoaded = m_pScanFile != nullptr && m_pCheckMultiHead != nullptr && m_pCheckExeLoader != nullptr &&
              m_pCheckRegEdit != nullptr && m_pCheckNetwork != nullptr;
}

CVesk::~CVesk() {
  // A library that lacks an export stays loaded until now and is released too.
  if (m_hModule != nullptr) FreeLibrary(m_hModule);
}

int CVesk::ScanFile(const char* path) {
  if (!m_bLoaded) return 0;
  return m_pScanFile(path);
}

bool CVesk::CheckMultiHead() {
  if (!m_bLoaded) return false;
  return m_pCheckMultiHead() != 0;
}

bool CVesk::CheckExeLoader() {
  if (!m_bLoaded) return false;
  return m_pCheckExeLoader() != 0;
}

bool CVesk::CheckRegEdit() {
  if (!m_bLoaded) return false;
  return m_pCheckRegEdit() != 0;
}

bool CVesk::CheckNetwork() {
  if (!m_bLoaded) return false;
  return m_pCheckNetwork() != 0;
}
