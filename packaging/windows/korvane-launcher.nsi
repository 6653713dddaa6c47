; The Windows setup program of the Korvane launcher.
;
; By default it installs for the current user into %LOCALAPPDATA%\Programs\Korvane
; and asks for no administrator rights; /ALLUSERS (or the choice on its first
; page) installs for everyone under Program Files. Installing over an earlier
; install upgrades it in place: the earlier program files go, the player's
; library, build kit, games, saves and logs stay. The uninstaller keeps them too
; unless asked to remove them (/REMOVEDATA, or its check box).
;
; Silent use:  setup.exe /S [/ALLUSERS] [/DESKTOP=no] [/D=FOLDER]
;              Uninstall.exe /S [/REMOVEDATA]
;
; makensis -DRELEASE=0.4.3 -DVERSION_QUAD=0.4.3.0 -DSTAGE=DIR -DICON=FILE
;          -DSIZE_KB=N -DSITE=URL -DOUTFILE=FILE korvane-launcher.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define PRODUCT "Korvane"
!define PROGRAM "Korvane-launcher.exe"
!define COMPANION "Korvane-launcher.com"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvane"
!define FONTS "AdwaitaMono-Regular.ttf AdwaitaSans-Bold.ttf AdwaitaSans-Regular.ttf AdwaitaSans-SemiBold.ttf DroidSansFallbackFull.ttf RussoOne-Regular.ttf"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${RELEASE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${RELEASE}"
VIAddVersionKey "FileVersion" "${RELEASE}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${RELEASE} setup"
VIAddVersionKey "CompanyName" "The Korvane project"
VIAddVersionKey "LegalCopyright" "The Korvane project"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"

Var AllUsers        ; 1: for everyone under Program Files
Var ModeRadio
Var RemoveData      ; uninstaller: 1 removes the player's data too
Var RemoveBox
Var Upgrade         ; uninstaller run by the setup program before an upgrade
Var CreatedFolder   ; the setup program made the install folder itself

Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_PRE DirectoryPre
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
UninstPage custom un.DataPage un.DataPageLeave
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; --- the two ways to install ---------------------------------------------------

!macro UseMode
  ${If} $AllUsers == 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

Function IsAdmin
  ; Pushes 1 when this process has administrator rights.
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    Push 1
  ${Else}
    Push 0
  ${EndIf}
FunctionEnd

Function Elevate
  ; An install for everyone needs administrator rights: the setup program
  ; starts itself again asking for them, with the same options.
  Call IsAdmin
  Pop $0
  ${If} $0 == 1
    Return
  ${EndIf}
  ${GetParameters} $1
  ExecShell "runas" "$EXEPATH" "/ALLUSERS $1"
  Quit
FunctionEnd

Function DefaultFolder
  ; An earlier install of the same kind is upgraded where it is.
  !insertmacro UseMode
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${ElseIf} $AllUsers == 1
    StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
  ${Else}
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
  ${EndIf}
FunctionEnd

Function ModePage
  !insertmacro MUI_HEADER_TEXT "Install for" "Who should be able to start ${PRODUCT} on this PC?"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "Just me (no administrator rights needed)"
  Pop $ModeRadio
  ${NSD_CreateRadioButton} 0 30u 100% 12u "Everyone on this PC (under Program Files; asks for administrator rights)"
  Pop $1
  ${If} $AllUsers == 1
    ${NSD_Check} $1
  ${Else}
    ${NSD_Check} $ModeRadio
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $ModeRadio $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 0
  ${Else}
    StrCpy $AllUsers 1
    Call Elevate
  ${EndIf}
  Call DefaultFolder
FunctionEnd

Function DirectoryPre
  ; An upgrade stays where the earlier install is.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    Abort
  ${EndIf}
FunctionEnd

; --- what is installed ---------------------------------------------------------

Section "${PRODUCT} launcher" SecMain
  SectionIn RO
  !insertmacro UseMode
  StrCpy $CreatedFolder 0
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $CreatedFolder 1
  ${EndIf}
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "CreatedFolder"
  ${If} $0 == 1
    StrCpy $CreatedFolder 1
  ${EndIf}
  ; An earlier install: its own uninstaller takes away its program files
  ; (never the player's data) and waits, run where it is.
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S /UPGRADE _?=$INSTDIR'
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${STAGE}\${PROGRAM}"
  File "${STAGE}\${COMPANION}"
  SetOutPath "$INSTDIR\fonts"
  File "${STAGE}\fonts\*.ttf"
  SetOutPath "$INSTDIR\languages"
  File "${STAGE}\languages\*.mo"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${RELEASE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${PROGRAM}",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The Korvane project"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${SITE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "CreatedFolder" $CreatedFolder
SectionEnd

Section "Desktop shortcut" SecDesktop
  !insertmacro UseMode
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} "The launcher, its console companion, its fonts and its languages, with a Start menu shortcut."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "A shortcut to ${PRODUCT} on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Section numbers exist only after their sections.
Function .onInit
  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $0
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/DESKTOP=" $0
  ${IfNot} ${Errors}
  ${AndIf} $0 == "no"
    SectionSetFlags ${SecDesktop} 0
  ${EndIf}
  ; /D= sets the folder before this runs; only an unset one takes the default.
  ClearErrors
  ${GetOptions} $R0 "/D=" $0
  ${If} ${Errors}
    Call DefaultFolder
  ${EndIf}
  ${If} $AllUsers == 1
  ${AndIf} ${Silent}
    Call Elevate
  ${EndIf}
  !insertmacro UseMode
FunctionEnd

; --- the uninstaller -------------------------------------------------------------

Function un.onInit
  StrCpy $RemoveData 0
  StrCpy $Upgrade 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVEDATA" $0
  ${IfNot} ${Errors}
    StrCpy $RemoveData 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/UPGRADE" $0
  ${IfNot} ${Errors}
    StrCpy $Upgrade 1
  ${EndIf}
  ; The install for everyone is the one whose entry names this folder.
  StrCpy $AllUsers 0
  SetShellVarContext all
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
    Call un.IsAdmin
    Pop $1
    ${If} $1 != 1
      ${GetParameters} $2
      ExecShell "runas" "$EXEPATH" "$2"
      Quit
    ${EndIf}
  ${EndIf}
  !insertmacro UseMode
FunctionEnd

Function un.IsAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    Push 1
  ${Else}
    Push 0
  ${EndIf}
FunctionEnd

Function un.DataPage
  !insertmacro MUI_HEADER_TEXT "Your games and library" "${PRODUCT}'s program files are removed; your data stays unless you tick the box."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 30u "Your library, the build kit, your built games, saves and logs stay on this PC, so a later install finds them again."
  Pop $0
  ${NSD_CreateCheckbox} 0 40u 100% 12u "Also remove my library, the build kit, built games, saves and logs"
  Pop $RemoveBox
  nsDialogs::Show
FunctionEnd

Function un.DataPageLeave
  ${NSD_GetState} $RemoveBox $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $RemoveData 1
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro UseMode
  ReadRegDWORD $CreatedFolder SHCTX "${UNINSTALL_KEY}" "CreatedFolder"
  ; Exactly the files the setup program put here.
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\${COMPANION}"
  !macro DeleteFont NAME
    Delete "$INSTDIR\fonts\${NAME}"
  !macroend
  !insertmacro DeleteFont AdwaitaMono-Regular.ttf
  !insertmacro DeleteFont AdwaitaSans-Bold.ttf
  !insertmacro DeleteFont AdwaitaSans-Regular.ttf
  !insertmacro DeleteFont AdwaitaSans-SemiBold.ttf
  !insertmacro DeleteFont DroidSansFallbackFull.ttf
  !insertmacro DeleteFont RussoOne-Regular.ttf
  RMDir "$INSTDIR\fonts"
  ; One for each language of po/LINGUAS.
  !macro DeleteLanguage CODE
    Delete "$INSTDIR\languages\${CODE}.mo"
  !macroend
  !insertmacro DeleteLanguage de
  !insertmacro DeleteLanguage fr
  !insertmacro DeleteLanguage es
  !insertmacro DeleteLanguage pt_BR
  !insertmacro DeleteLanguage ru
  !insertmacro DeleteLanguage pl
  !insertmacro DeleteLanguage ja
  !insertmacro DeleteLanguage zh_CN
  !insertmacro DeleteLanguage ko
  RMDir "$INSTDIR\languages"
  ; The debug information the Settings page may have put beside the program.
  Delete "$INSTDIR\Korvane-launcher.exe.debug"
  Delete "$INSTDIR\Korvane-launcher.com.debug"
  Delete "$INSTDIR\korvane-launcher.debug"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ${If} $Upgrade != 1
  ${AndIf} $RemoveData == 1
    ; What the launcher and its engine wrote: beside the program in this
    ; folder, or in the user's own folder when this one is read-only.
    Delete "$INSTDIR\library.json"
    Delete "$INSTDIR\library.json.lock"
    Delete "$INSTDIR\kit-manifest.json"
    Delete "$INSTDIR\kit-installed.json"
    RMDir /r "$INSTDIR\games"
    RMDir /r "$INSTDIR\saves"
    RMDir /r "$INSTDIR\logs"
    RMDir /r "$INSTDIR\art-cache"
    ; The user's own folder is the current user's, whatever the install.
    SetShellVarContext current
    RMDir /r "$LOCALAPPDATA\${PRODUCT}"
    !insertmacro UseMode
    ; The build kit's files have no fixed names; a folder the setup program
    ; made holds nothing else of the player's.
    ${If} $CreatedFolder == 1
      RMDir /r "$INSTDIR"
    ${EndIf}
  ${EndIf}
  RMDir "$INSTDIR"
SectionEnd
