#include "ui/xml_wnd.h"

CXMLWnd::CXMLWnd(LPCTSTR pszXMLName) : m_strSkinFile(pszXMLName) {}

CXMLWnd::~CXMLWnd() = default;

LPCTSTR CXMLWnd::GetWindowClassName() const { return L"XMLWnd"; }

DuiLib::CDuiString CXMLWnd::GetSkinFile() { return m_strSkinFile; }

DuiLib::CDuiString CXMLWnd::GetSkinFolder() { return DuiLib::CDuiString(); }
