; Setup_XLWG.exe: installs 星樂霧港奇兵錄 (the launcher wgqb.exe) for all users of the machine.
;
;   Setup_XLWG.exe [/S] [/NOSTART] [/SiteBase=URL] [/DownloadBase=URL] [/ForumPageUrl=URL]
;                  [/PopupFeedUrl=URL] [/UpdatePublicKey=KEY]
;
; /S installs without a window. /NOSTART leaves the launcher closed afterwards. The settings
; become the [Common] section of a new lander.ini; an existing lander.ini is kept as it is.
;
; makensis -DVERSION=1.0.0.0 -DSTAGE=<folder with wgqb.exe and Skin\> -DOUTPUT=<file> Setup_XLWG.nsi
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define TITLE "星樂霧港奇兵錄"
!define GROUP "星樂遊戲中心"
!define PROGRAM "wgqb.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${TITLE}"
; A launcher that is still ending is given this long (in tenths of a second) to let go of its file.
!define EXIT_WAIT_TENTHS 300
!define MOVEFILE_REPLACE_EXISTING_WRITE_THROUGH 9

Name "${TITLE}"
OutFile "${OUTPUT}"
Caption "${TITLE} ${VERSION}"
BrandingText "${TITLE} ${VERSION}"
ShowInstDetails show
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1028 "ProductName" "${TITLE}"
VIAddVersionKey /LANG=1028 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1028 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1028 "FileDescription" "${TITLE} 安裝程式"
VIAddVersionKey /LANG=1028 "LegalCopyright" "星樂"

!define MUI_ICON "${STAGE}\wgqb.ico"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "TradChinese"

Var NoStart

; The data folder under the all-users application data, where the launcher keeps lander.ini and
; where the uninstaller removes the program's folder as a whole.
Function .onInit
  SetShellVarContext all
  StrCpy $INSTDIR "$APPDATA\星樂\wgqb"
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOSTART" $1
  ${IfNot} ${Errors}
    StrCpy $NoStart 1
  ${EndIf}
FunctionEnd

; Waits until no process runs the installed program: Windows keeps a running program's file
; from being written.
Function WaitForLauncherExit
  IfFileExists "$INSTDIR\${PROGRAM}" 0 done
  StrCpy $1 ${EXIT_WAIT_TENTHS}
  try:
    ClearErrors
    FileOpen $0 "$INSTDIR\${PROGRAM}" a
    ${IfNot} ${Errors}
      FileClose $0
      Goto done
    ${EndIf}
    ${If} $1 == 0
      DetailPrint "${TITLE} 仍在運行，請關閉後再安裝"
      SetErrorLevel 2
      Abort "${TITLE} 仍在運行，請關閉後再安裝"
    ${EndIf}
    IntOp $1 $1 - 1
    Sleep 100
    Goto try
  done:
FunctionEnd

; Moves the staged file $R0.new over $R0 in one step, so a launcher starting meanwhile finds
; either the old file or the new one.
Function MoveStagedIntoPlace
  System::Call 'kernel32::MoveFileExW(w "$R0.new", w "$R0", i ${MOVEFILE_REPLACE_EXISTING_WRITE_THROUGH}) i .r0'
  ${If} $0 == 0
    Delete "$R0.new"
    SetErrorLevel 2
    Abort "無法寫入 $R0"
  ${EndIf}
FunctionEnd

!macro ReplaceFile SOURCE TARGET
  StrCpy $R0 "${TARGET}"
  File "/oname=$R0.new" "${SOURCE}"
  Call MoveStagedIntoPlace
!macroend

; The value of the setting /KEY=value among the parameters $R1 (which start with a blank) as
; $R3: the text up to the next blank, since a web address or a base64 key holds "/" but no blank.
; Sets the error flag when the setting is not given.
Function SettingValue
  StrLen $R5 $R4
  StrLen $R6 $R1
  StrCpy $R7 0
  ${Do}
    ${If} $R7 >= $R6
      SetErrors
      Return
    ${EndIf}
    StrCpy $R8 $R1 $R5 $R7
    ${If} $R8 == $R4
      ${Break}
    ${EndIf}
    IntOp $R7 $R7 + 1
  ${Loop}
  IntOp $R7 $R7 + $R5
  StrCpy $R3 ""
  ${Do}
    StrCpy $R8 $R1 1 $R7
    ${If} $R8 == ""
    ${OrIf} $R8 == " "
      ${Break}
    ${EndIf}
    StrCpy $R3 "$R3$R8"
    IntOp $R7 $R7 + 1
  ${Loop}
FunctionEnd

; The settings given on the command line as the lines of a new lander.ini.
!macro AddSetting KEY
  ClearErrors
  StrCpy $R4 " /${KEY}="
  Call SettingValue
  ${IfNot} ${Errors}
    StrCpy $R2 "$R2${KEY}=$R3$\r$\n"
  ${EndIf}
!macroend

Function WriteSettings
  IfFileExists "$INSTDIR\lander.ini" done
  ${GetParameters} $R1
  StrCpy $R1 " $R1"
  StrCpy $R2 ""
  !insertmacro AddSetting SiteBase
  !insertmacro AddSetting DownloadBase
  !insertmacro AddSetting ForumPageUrl
  !insertmacro AddSetting PopupFeedUrl
  !insertmacro AddSetting UpdatePublicKey
  StrCmp $R2 "" done
  StrCpy $R0 "$INSTDIR\lander.ini"
  FileOpen $0 "$R0.new" w
  FileWriteUTF16LE /BOM $0 "[Common]$\r$\n$R2"
  FileClose $0
  Call MoveStagedIntoPlace
  done:
FunctionEnd

; This build counts as installed already, so the update check never offers it again.
Function WriteUpgradeRecord
  IfFileExists "$INSTDIR\UpGrade.ini" done
  StrCpy $R0 "$INSTDIR\UpGrade.ini"
  FileOpen $0 "$R0.new" w
  FileWriteUTF16LE /BOM $0 "[Common]$\r$\nLastTimeUpGradeVersion=${VERSION}$\r$\n"
  FileClose $0
  Call MoveStagedIntoPlace
  done:
FunctionEnd

Section "${TITLE}"
  SetShellVarContext all
  CreateDirectory "$INSTDIR\Skin"
  Call WaitForLauncherExit
  SetOutPath "$INSTDIR"
  !insertmacro ReplaceFile "${STAGE}\Skin\loginback.png" "$INSTDIR\Skin\loginback.png"
  !insertmacro ReplaceFile "${STAGE}\Skin\loginback@2x.png" "$INSTDIR\Skin\loginback@2x.png"
  ; The program last: a launcher started meanwhile finds its artwork already new.
  !insertmacro ReplaceFile "${STAGE}\${PROGRAM}" "$INSTDIR\${PROGRAM}"
  Call WriteSettings
  Call WriteUpgradeRecord

  SetOutPath "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\${GROUP}\${TITLE}"
  CreateShortCut "$SMPROGRAMS\${GROUP}\${TITLE}\${TITLE}.lnk" "$INSTDIR\${PROGRAM}" "" \
    "$INSTDIR\${PROGRAM}" 0
  CreateShortCut "$SMPROGRAMS\${GROUP}\${TITLE}\卸載${TITLE}.lnk" "$INSTDIR\${PROGRAM}" \
    "/uninst" "$INSTDIR\${PROGRAM}" 0
  ; The uninstaller looks on the desktop of the user who runs it.
  SetShellVarContext current
  CreateShortCut "$DESKTOP\${TITLE}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
  SetShellVarContext all

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${TITLE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "星樂"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${PROGRAM}" /uninst'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ${If} $NoStart != 1
    Exec '"$INSTDIR\${PROGRAM}"'
  ${EndIf}
SectionEnd
