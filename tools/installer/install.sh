#!/bin/sh
# install.sh VERSION SOURCE [--no-start] [Key=Value ...]
#
# Installs the launcher unpacked in SOURCE for the current user, where the launcher expects
# itself: the program, its web engine module and its artwork in the data folder
# ($XDG_DATA_HOME/星樂/wgqb), the icon in the user's hicolor icon theme, the menu entries in
# the program group 星樂遊戲中心/星樂霧港奇兵錄 and a shortcut on the desktop. One installer at
# a time works on an installation (a lock in the data folder; the next one waits, then finds
# this build installed or installs again). A launcher that is still ending is given time to
# exit first; every file is replaced atomically, so a launcher starting meanwhile finds either
# the old file or the new one, and a link at a file's name or at a folder inside the data
# folder is replaced, never written through. Then it starts the launcher, unless --no-start
# is given or no display is there to show it.
set -eu

title='星樂霧港奇兵錄'
group='星樂遊戲中心'
program_name='wgqb'
icon_name='wgqb'
window_class='wgqb'
exit_wait_seconds=30

version=$1
source=$2
shift 2

fail() {
  echo "Setup_XLWG: $*" >&2
  exit 1
}

absolute_or_default() {
  case "${1:-}" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$2" ;;
  esac
}

[ -n "${HOME:-}" ] || fail "HOME is not set"
data_home=$(absolute_or_default "${XDG_DATA_HOME:-}" "$HOME/.local/share")
config_home=$(absolute_or_default "${XDG_CONFIG_HOME:-}" "$HOME/.config")
data_dir="$data_home/星樂/wgqb"
program="$data_dir/$program_name"

start_after=yes
settings=""
newline='
'
for argument in "$@"; do
  case "$argument" in
    --no-start) start_after="" ;;
    *"$newline"* | *"$(printf '\r')"*) fail "a setting may not span lines: $argument" ;;
    [A-Za-z]*=*)
      key=${argument%%=*}
      case "$key" in
        *[!A-Za-z0-9]*) fail "not a setting name: $key" ;;
      esac
      settings="$settings$argument$newline"
      ;;
    *) fail "unknown argument: $argument (use --no-start or Key=Value)" ;;
  esac
done

# The desktop folder, as user-dirs.dirs names it ("$HOME/..." or absolute; the last line
# wins), else ~/Desktop.
desktop_dir() {
  found="$HOME/Desktop"
  if [ -r "$config_home/user-dirs.dirs" ]; then
    while IFS= read -r line; do
      case "$line" in
        XDG_DESKTOP_DIR=\"*\"*)
          value=${line#XDG_DESKTOP_DIR=\"}
          value=${value%%\"*}
          # shellcheck disable=SC2016 # the file holds the text $HOME, not its value
          case "$value" in
            '$HOME' | '$HOME/'*) found="$HOME${value#\$HOME}" ;;
            /*) found=$value ;;
          esac
          ;;
      esac
    done <"$config_home/user-dirs.dirs"
  fi
  printf '%s\n' "${found%/}"
}

# Whether a process runs the installed program (also once its file has been replaced).
launcher_running() {
  pattern=$(printf '%s' "$program" | sed 's/[][*?\\]/\\&/g')
  [ -n "$(find /proc -mindepth 2 -maxdepth 2 -name exe \
    \( -lname "$pattern" -o -lname "$pattern (deleted)" \) -print -quit 2>/dev/null)" ]
}

wait_for_launcher_exit() {
  tries=$((exit_wait_seconds * 5))
  while launcher_running && [ "$tries" -gt 0 ]; do
    sleep 0.2
    tries=$((tries - 1))
  done
  if launcher_running; then
    echo "Setup_XLWG: a launcher is still running after ${exit_wait_seconds}s;" \
      "its files are replaced anyway and take effect at its next start" >&2
  fi
}

# A new, empty file beside $1 that is staged to become $1; what an installer that was ended
# left staged for $1 goes first. mktemp makes the file itself, so no link is followed.
stage_for() {
  rm -f -- "$1".setup-*
  mktemp "$1.setup-XXXXXX" || fail "cannot write beside $1"
}

# Moves the staged file $1 to $2: a link or a file at $2 is replaced, never followed.
move_into_place() {
  mv -f -T -- "$1" "$2"
}

# Copies $1 to $2 through a new file in $2's folder that is renamed into place.
replace_file() {
  mkdir -p "$(dirname "$2")"
  staged=$(stage_for "$2")
  if ! cp "$1" "$staged" || ! chmod "$3" "$staged" || ! move_into_place "$staged" "$2"; then
    rm -f "$staged"
    fail "cannot write $2"
  fi
}

# Writes the text $2 as the new file $1, atomically.
write_file() {
  staged=$(stage_for "$1")
  if ! printf '%s' "$2" >"$staged" || ! chmod "$3" "$staged" || ! move_into_place "$staged" "$1"; then
    rm -f "$staged"
    fail "cannot write $1"
  fi
}

# The folder $1/$2 as real folders: inside the installation a link where a folder goes is
# replaced by a folder (what it points to is left as it is), and never written through.
real_folder() {
  folder=$1
  rest=$2
  while [ -n "$rest" ]; do
    part=${rest%%/*}
    rest=${rest#"$part"}
    rest=${rest#/}
    folder="$folder/$part"
    if [ -L "$folder" ]; then
      rm -f -- "$folder"
    fi
    if [ ! -d "$folder" ]; then
      mkdir -- "$folder" || fail "cannot make the folder $folder"
    fi
  done
}

# Only one installer works on an installation at a time: the next one waits here.
lock_installation() {
  lock="$data_dir/.setup.lock"
  [ ! -L "$lock" ] || rm -f -- "$lock"
  exec 9>>"$lock"
  if command -v flock >/dev/null 2>&1; then
    flock 9
  else
    echo "Setup_XLWG: flock is missing; another installer may run at the same time" >&2
  fi
}

# Whether process $1 runs; one that has ended but was not reaped yet (a zombie) does not.
process_alive() {
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null) || state=""
  case "$state" in
    '' | Z | X) return 1 ;;
    *) return 0 ;;
  esac
}

# The temporary folders of installers that have ended without removing them (ended by
# SIGKILL, or the machine went down): each names its installer's processes in .owner.
remove_abandoned_unpacked() {
  for folder in "${TMPDIR:-/tmp}"/wgqb-setup.*; do
    if [ "$folder" = "$source" ] || [ -L "$folder" ] || [ ! -d "$folder" ] || [ ! -O "$folder" ] ||
      [ ! -f "$folder/.owner" ]; then
      continue
    fi
    alive=""
    while IFS= read -r pid; do
      case "$pid" in
        '' | *[!0-9]*) ;;
        *) if process_alive "$pid"; then alive=yes; fi ;;
      esac
    done <"$folder/.owner"
    [ -n "$alive" ] || rm -rf -- "$folder"
  done
}

# Whether this very build is installed already (by an installer that ran meanwhile).
already_installed() {
  cmp -s "$source/wgqb" "$program" && cmp -s "$source/wgqb-webengine.so" "$data_dir/wgqb-webengine.so" &&
    cmp -s "$source/Skin/loginback.png" "$data_dir/Skin/loginback.png" &&
    cmp -s "$source/Skin/loginback@2x.png" "$data_dir/Skin/loginback@2x.png" &&
    [ -f "$data_dir/UpGrade.ini" ] &&
    grep -qx "X-Wgqb-Version=$version" "$data_home/applications/$group/$title/$title.desktop" 2>/dev/null
}

# A path as one argument of a desktop entry's Exec: quoted, with the characters that the
# quoting and the value's own escapes reserve escaped.
exec_argument() {
  printf '"%s"' "$(printf '%s' "$1" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')"
}

# A path as a plain string value of a desktop entry.
string_value() {
  printf '%s' "$1" | sed 's/\\/\\\\/g'
}

# An entry named $1 that runs the program with the arguments $2, described as $3.
desktop_entry() {
  cat <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=$1
Comment=$3
Exec=$(exec_argument "$program")$2
TryExec=$(string_value "$program")
Icon=$icon_name
Terminal=false
Categories=Game;
StartupWMClass=$window_class
X-Wgqb-Version=$version
ENTRY
}

install_program() {
  real_folder "$data_dir" Skin
  replace_file "$source/wgqb-webengine.so" "$data_dir/wgqb-webengine.so" 755
  replace_file "$source/Skin/loginback.png" "$data_dir/Skin/loginback.png" 644
  replace_file "$source/Skin/loginback@2x.png" "$data_dir/Skin/loginback@2x.png" 644
  # The program last: a launcher started meanwhile finds its module and artwork already new.
  replace_file "$source/wgqb" "$program" 755
}

install_settings() {
  if [ -e "$data_dir/lander.ini" ]; then
    if [ -n "$settings" ]; then
      echo "Setup_XLWG: $data_dir/lander.ini exists and is kept; the settings given are not used"
    fi
  elif [ -n "$settings" ]; then
    write_file "$data_dir/lander.ini" "[Common]$newline$settings" 644
  fi
  # This build counts as already installed, so the update check never offers it again.
  if [ ! -e "$data_dir/UpGrade.ini" ]; then
    write_file "$data_dir/UpGrade.ini" "[Common]${newline}LastTimeUpGradeVersion=$version$newline" 644
  fi
}

install_icons() {
  for icon in "$source"/icons/hicolor/*/apps/"$icon_name".png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    replace_file "$icon" "$data_home/icons/hicolor/$size/apps/$icon_name.png" 644
  done
}

install_entries() {
  menu="$data_home/applications/$group/$title"
  mkdir -p "$menu"
  launcher=$(desktop_entry "$title" "" "$title 遊戲登錄器")
  write_file "$menu/$title.desktop" "$launcher$newline" 644
  write_file "$menu/卸載$title.desktop" \
    "$(desktop_entry "卸載$title" " /uninst" "從這台電腦移除 $title")$newline" 644
  desktop=$(desktop_dir)
  if [ -d "$desktop" ]; then
    write_file "$desktop/$title.desktop" "$launcher$newline" 755
  fi
}

start_launcher() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: start $title from the menu, or run $program"
    return
  fi
  if launcher_running; then
    return
  fi
  cd /
  # The launcher must not hold the installation's lock.
  if command -v setsid >/dev/null 2>&1; then
    setsid "$program" </dev/null >/dev/null 2>&1 9>&- &
  else
    nohup "$program" </dev/null >/dev/null 2>&1 9>&- &
  fi
  # Until the launcher runs, an installer waiting for the lock would not see it and start another.
  tries=50
  while ! launcher_running && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
}

case "$program" in
  *"$newline"*) fail "the data folder's path may not contain a line break: $data_dir" ;;
esac
mkdir -p "$data_dir"
echo "$$" >>"$source/.owner"
lock_installation
remove_abandoned_unpacked
if already_installed; then
  echo "$title $version is installed in $data_dir already"
else
  wait_for_launcher_exit
  install_program
  install_settings
  install_icons
  install_entries
  echo "$title $version is installed in $data_dir"
fi
if [ -n "$start_after" ]; then
  start_launcher
fi
