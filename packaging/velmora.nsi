; The player's setup program: a per-user install of the client and its skins, with a Start menu
; shortcut, an optional desktop shortcut and an entry under "Apps & features".
;
; packaging/CMakeLists.txt runs makensis with these defines:
;   PRODUCT        the program's name (its exe is PRODUCT.exe, its publisher PRODUCT too)
;   VERSION        major.minor.patch
;   DESCRIPTION    what the program is, for the installer's own version resource
;   BIN_DIR        the built program and its skin folder
;   ICON           the program's icon, also the installer's and the uninstaller's
;   HEADER_IMAGE   150 x 57 bitmap at the top of each page
;   INSTANCE_NAME  the name of the running client's single-instance mapping
;   OUTFILE        the setup program to write
;
; Exit codes besides NSIS's own (0 done, 1 cancelled, 2 aborted): 3, the client runs and nothing
; was changed. Silent mode: /S, with /D=<folder> last; the uninstaller takes /RemoveProfile.

Unicode true
ManifestDPIAware true
; A per-user install: the program, its shortcuts and its uninstall entry all live in the user's
; own folders and registry hive.
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh

!define EXE "${PRODUCT}.exe"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SHORTCUT "${PRODUCT}.lnk"
!define EXIT_CLIENT_RUNNING 3
!define FILE_MAP_READ 4

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A second install goes where the first went unless the player or /D says otherwise.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${DESCRIPTION} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_IMAGE}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADER_IMAGE}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP \
  "Your profile (cookies and cache of the game's pages) stays unless you tick it."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Quits with EXIT_CLIENT_RUNNING while the client runs, unless the player closes it and retries:
; its exe could not be replaced or removed, and its profile is in use. The client holds its
; single-instance mapping for as long as it runs.
!macro DEFINE_REFUSE_WHILE_CLIENT_RUNS prefix
Function ${prefix}RefuseWhileClientRuns
  check:
  System::Call 'kernel32::OpenFileMappingW(i ${FILE_MAP_READ}, i 0, w "${INSTANCE_NAME}") i .r0'
  ${If} $0 = 0
    Return
  ${EndIf}
  System::Call 'kernel32::CloseHandle(i r0)'
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "${PRODUCT} is running.$\r$\n$\r$\nClose it, then click Retry." /SD IDCANCEL IDRETRY check
  SetErrorLevel ${EXIT_CLIENT_RUNNING}
  Quit
FunctionEnd
!macroend
!insertmacro DEFINE_REFUSE_WHILE_CLIENT_RUNS ""
!insertmacro DEFINE_REFUSE_WHILE_CLIENT_RUNS "un."

; ---------------------------------------------------------------- install

Section "${PRODUCT}" SecProgram
  SectionIn RO
  ; The player may have started the client while choosing the folder.
  Call RefuseWhileClientRuns

  SetOutPath "$INSTDIR\skin"
  File "${BIN_DIR}/skin/*.xml"
  File "${BIN_DIR}/skin/*.png"
  ; The last output path is the shortcuts' working folder.
  SetOutPath "$INSTDIR"
  File "${BIN_DIR}/${EXE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0
SectionEnd

Function .onInit
  Call RefuseWhileClientRuns
FunctionEnd

; -------------------------------------------------------------- uninstall

; The browser keeps its profile in the roaming application-data folder itself, beside other
; programs' folders: only the entries the browser makes there go, each by name.
Section /o "un.Remove my profile too" UnSecProfile
  RMDir /r "$APPDATA\Default"
  RMDir /r "$APPDATA\Crashpad"
  RMDir /r "$APPDATA\GPUPersistentCache"
  RMDir /r "$APPDATA\GrShaderCache"
  RMDir /r "$APPDATA\GraphiteDawnCache"
  RMDir /r "$APPDATA\ShaderCache"
  RMDir /r "$APPDATA\Safe Browsing"
  RMDir /r "$APPDATA\component_crx_cache"
  RMDir /r "$APPDATA\extensions_crx_cache"
  RMDir /r "$APPDATA\segmentation_platform"
  RMDir /r "$APPDATA\OptimizationGuideModelsManifest"
  Delete "$APPDATA\Local State"
  Delete "$APPDATA\Last Version"
  Delete "$APPDATA\Last Browser"
  Delete "$APPDATA\First Run"
  Delete "$APPDATA\Variations"
  Delete "$APPDATA\DevToolsActivePort"
  Delete "$APPDATA\lockfile"
SectionEnd

; Last, so that the entry's going means the whole uninstall has run.
Section "-un.${PRODUCT}"
  Delete "$INSTDIR\${EXE}"
  ; The same patterns the install took the skins with: nothing of the player's beside them.
  Delete "$INSTDIR\skin\*.xml"
  Delete "$INSTDIR\skin\*.png"
  RMDir "$INSTDIR\skin"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${SHORTCUT}"
  Delete "$DESKTOP\${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Function un.onInit
  Call un.RefuseWhileClientRuns
  ; Deployment scripts tick the profile box with /RemoveProfile.
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/RemoveProfile" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecProfile}
  ${EndIf}
FunctionEnd
