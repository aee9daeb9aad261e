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
;   SKIN_FILES     an include with one INSTALL_FILE line for each skin file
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
!include StrFunc.nsh
!include TextFunc.nsh
${UnStrStr}

!define EXE "${PRODUCT}.exe"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define SHORTCUT "${PRODUCT}.lnk"
; Beside the uninstaller: every file the installs into this folder wrote ("file <path>") and every
; folder they made ("folder <path>"), relative to the folder, in the order written.
!define INSTALL_LIST "Uninstall.list"
!define FILE_ATTRIBUTE_DIRECTORY 0x10
!define FILE_ATTRIBUTE_REPARSE_POINT 0x400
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

!define MUI_DIRECTORYPAGE_TEXT_TOP \
  "Setup will install ${PRODUCT} in the following folder. A folder that already holds other \
  files gets a ${PRODUCT} folder of its own inside it."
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

Var InstallList  ; the list this install adds to, open while its files are written

; Installs one built file into the output folder, which is `relative` inside $INSTDIR, and notes it.
!macro INSTALL_FILE relative source
  File "${source}"
  FileWrite $InstallList "file ${relative}$\r$\n"
!macroend

; A folder that holds files and is not an earlier install of ours gets a folder of our own inside
; it, so that nothing of another program is overwritten or later uninstalled. An earlier install
; keeps its list here; one from before the list is where the uninstall entry says.
Function ChooseOwnFolder
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${Do}
    ${DirState} "$INSTDIR" $0
    ${If} $0 != 1
    ${OrIf} ${FileExists} "$INSTDIR\${INSTALL_LIST}"
    ${OrIf} $INSTDIR == $1
      ${ExitDo}
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\${PRODUCT}"
  ${Loop}
FunctionEnd

; Makes the folder $R0 (and any folder above it that is missing), noting in the list each one it
; made, the outermost first, by its path inside $INSTDIR, $R1 ("." or "skin"; "..", "..\.." above).
Function MakeFolder
  StrCpy $R2 ""
  StrCpy $R3 $R0
  ${Do}
    ${IfThen} ${FileExists} "$R3\*.*" ${|} ${ExitDo} ${|}
    StrCpy $R2 "folder $R1$\r$\n$R2"
    ${GetParent} "$R3" $R3
    ${IfThen} $R3 == "" ${|} ${ExitDo} ${|}
    ${If} $R1 == "."
      StrCpy $R1 ".."
    ${Else}
      StrCpy $R1 "$R1\.."
    ${EndIf}
  ${Loop}
  CreateDirectory "$R0"
  ${If} $InstallList == ""
    ; The list lives in $INSTDIR: it is opened as soon as that folder is there.
    FileOpen $InstallList "$INSTDIR\${INSTALL_LIST}" a
    FileSeek $InstallList 0 END
  ${EndIf}
  FileWrite $InstallList $R2
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  ; The player may have started the client while choosing the folder.
  Call RefuseWhileClientRuns
  Call ChooseOwnFolder

  StrCpy $R0 "$INSTDIR"
  StrCpy $R1 "."
  Call MakeFolder
  StrCpy $R0 "$INSTDIR\skin"
  StrCpy $R1 "skin"
  Call MakeFolder
  SetOutPath "$INSTDIR\skin"
  !include "${SKIN_FILES}"
  ; The last output path is the shortcuts' working folder.
  SetOutPath "$INSTDIR"
  !insertmacro INSTALL_FILE "${EXE}" "${BIN_DIR}/${EXE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  FileWrite $InstallList "file ${UNINSTALLER}$\r$\n"
  FileClose $InstallList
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

; Removes the file or folder $R0 and everything in a folder, never following a link: a link
; (junction, symbolic link, any reparse point) goes as a link, where the system lets it, and what it
; points to stays. Calls itself for what a folder holds; keeps $R0 and the registers it uses.
Function un.RemoveEntry
  Push $R1
  Push $R2
  Push $R3
  System::Call 'kernel32::GetFileAttributesW(w R0) i .R1'
  IntOp $R2 $R1 & ${FILE_ATTRIBUTE_REPARSE_POINT}
  IntOp $R3 $R1 & ${FILE_ATTRIBUTE_DIRECTORY}
  ${If} $R1 = -1
  ${OrIf} $R3 = 0
    ; A file, a link to one, or a link whose target is gone (Delete takes the link itself).
    Delete "$R0"
  ${ElseIf} $R2 <> 0
    RMDir "$R0"
  ${Else}
    FindFirst $R2 $R3 "$R0\*.*"
    ${DoWhile} $R3 != ""
      ${If} $R3 != "."
      ${AndIf} $R3 != ".."
        Push $R0
        StrCpy $R0 "$R0\$R3"
        Call un.RemoveEntry
        Pop $R0
      ${EndIf}
      FindNext $R2 $R3
    ${Loop}
    FindClose $R2
    RMDir "$R0"
  ${EndIf}
  Pop $R3
  Pop $R2
  Pop $R1
FunctionEnd

!macro REMOVE_PROFILE_ENTRY name
  StrCpy $R0 "$APPDATA\${name}"
  Call un.RemoveEntry
!macroend

; The browser keeps its profile in the roaming application-data folder itself, beside other
; programs' folders: only the entries the browser makes there go, each by name (its lock, socket
; and cookie links among them, which a browser that did not end by itself leaves behind).
Section /o "un.Remove my profile too" UnSecProfile
  !insertmacro REMOVE_PROFILE_ENTRY "Default"
  !insertmacro REMOVE_PROFILE_ENTRY "Crashpad"
  !insertmacro REMOVE_PROFILE_ENTRY "GPUPersistentCache"
  !insertmacro REMOVE_PROFILE_ENTRY "GrShaderCache"
  !insertmacro REMOVE_PROFILE_ENTRY "GraphiteDawnCache"
  !insertmacro REMOVE_PROFILE_ENTRY "ShaderCache"
  !insertmacro REMOVE_PROFILE_ENTRY "Safe Browsing"
  !insertmacro REMOVE_PROFILE_ENTRY "NativeMessagingHosts"
  !insertmacro REMOVE_PROFILE_ENTRY "component_crx_cache"
  !insertmacro REMOVE_PROFILE_ENTRY "extensions_crx_cache"
  !insertmacro REMOVE_PROFILE_ENTRY "segmentation_platform"
  !insertmacro REMOVE_PROFILE_ENTRY "OptimizationGuideModelsManifest"
  !insertmacro REMOVE_PROFILE_ENTRY "Local State"
  !insertmacro REMOVE_PROFILE_ENTRY "Last Version"
  !insertmacro REMOVE_PROFILE_ENTRY "Last Browser"
  !insertmacro REMOVE_PROFILE_ENTRY "First Run"
  !insertmacro REMOVE_PROFILE_ENTRY "Variations"
  !insertmacro REMOVE_PROFILE_ENTRY "DevToolsActivePort"
  !insertmacro REMOVE_PROFILE_ENTRY "lockfile"
  !insertmacro REMOVE_PROFILE_ENTRY "SingletonLock"
  !insertmacro REMOVE_PROFILE_ENTRY "SingletonSocket"
  !insertmacro REMOVE_PROFILE_ENTRY "SingletonCookie"
SectionEnd

; Exactly what the installs into this folder wrote, as their list says, then the folders they made
; (the innermost first) where nothing else is left in them. A file entry that climbs out of the
; folder is none of ours: another program, or another user of a shared folder, wrote it.
Function un.RemoveInstalledFiles
  ClearErrors
  FileOpen $R2 "$INSTDIR\${INSTALL_LIST}" r
  ${IfThen} ${Errors} ${|} Return ${|}
  Push "" ; below the folders
  ${Do}
    FileRead $R2 $R0
    ${IfThen} ${Errors} ${|} ${ExitDo} ${|}
    ${un.TrimNewLines} "$R0" $R0
    StrCpy $R1 $R0 5
    StrCpy $R3 $R0 7
    ${If} $R1 == "file "
      StrCpy $R0 $R0 "" 5
      ${UnStrStr} $R1 $R0 ".."
      ${IfThen} $R1 == "" ${|} Delete "$INSTDIR\$R0" ${|}
    ${ElseIf} $R3 == "folder "
      StrCpy $R0 $R0 "" 7
      Push $R0
    ${EndIf}
  ${Loop}
  FileClose $R2
  Delete "$INSTDIR\${INSTALL_LIST}"
  ${Do}
    Pop $R0
    ${IfThen} $R0 == "" ${|} ${ExitDo} ${|}
    RMDir "$INSTDIR\$R0"
  ${Loop}
FunctionEnd

; Last, so that the entry's going means the whole uninstall has run.
Section "-un.${PRODUCT}"
  Call un.RemoveInstalledFiles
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
