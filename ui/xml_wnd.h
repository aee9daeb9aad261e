#pragma once
// The base of every window of the program: a toolkit window bound to one skin
// file in the resource path, with the window class name all the program's
// windows share. Main thread only, like every window.

#include <UIlib.h>

class CXMLWnd : public DuiLib::WindowImplBase {
 public:
  explicit CXMLWnd(LPCTSTR pszXMLName);
  ~CXMLWnd() override;

  LPCTSTR GetWindowClassName() const override;
  DuiLib::CDuiString GetSkinFile() override;
  DuiLib::CDuiString GetSkinFolder() override;

 protected:
  DuiLib::CDuiString m_strSkinFile;  // relative to the resource path; fixed for the object's life
};
