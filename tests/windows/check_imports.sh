#!/usr/bin/env bash
# The Windows program must start on a bare Windows: every DLL it imports is one of Windows'
# own, none from MinGW (libstdc++, libgcc, winpthread) or a library we build (SDL2, ...).
#   bash tests/windows/check_imports.sh EXE
set -euo pipefail
EXE=$1
OBJDUMP=x86_64-w64-mingw32-objdump
# Windows' own DLLs, the ones SDL2, the C runtime and our Win32 code may reach for.
SYSTEM_DLLS="advapi32 bcrypt cfgmgr32 comctl32 comdlg32 crypt32 d3d9 d3d11 dinput8 dwmapi dxgi \
gdi32 hid imm32 kernel32 msvcrt ntdll ole32 oleaut32 setupapi shell32 shlwapi user32 uuid \
uxtheme version winmm ws2_32"
[ -f "$EXE" ] || { echo "check_imports: no $EXE (the windows.build test makes it)" >&2; exit 1; }
mapfile -t imported < <("$OBJDUMP" -p "$EXE" | sed -n 's/^\tDLL Name: //p')
[ ${#imported[@]} -gt 0 ] || { echo "check_imports: objdump found no imports in $EXE" >&2; exit 1; }
foreign=()
for dll in "${imported[@]}"; do
  name=$(echo "${dll%.[dD][lL][lL]}" | tr 'A-Z' 'a-z')
  case " $SYSTEM_DLLS " in
    *" $name "*) ;;
    *) [[ $name == api-ms-win-* ]] || foreign+=("$dll") ;;
  esac
done
echo "imports: ${imported[*]}"
if [ ${#foreign[@]} -gt 0 ]; then
  echo "check_imports: $EXE needs DLLs that Windows does not have: ${foreign[*]}" >&2
  exit 1
fi
