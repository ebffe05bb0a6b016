# bash completion for keldravista-cli and signkit. One file serves both: it is
# installed under each command's name, so whichever bash loads first
# registers the two.
#
# To add a command or an option: list it in the command's line of the table
# below, and, when it takes a value, say what to complete for it under
# "The value of an option".

# The commands of each program, then each command's options.
_keldravista_commands() {
  case $1 in
    keldravista-cli) echo "show export check render" ;;
    signkit) echo "keygen pdf tiff record container inspect demo" ;;
  esac
}

_keldravista_options() {
  local record="--out --spec --seed --format --strokes --points --hwtype --no-deflate --blowfish --format-keys"
  local batch="-r --recursive --jobs --jsonl --isolate --time-limit --memory-limit"
  case $1/$2 in
    keldravista-cli/show) echo "--key --password-file --json --help $batch" ;;
    keldravista-cli/export) echo "--out --layout --key --password-file --json --help $batch" ;;
    keldravista-cli/check) echo "--json --help $batch" ;;
    keldravista-cli/render) echo "--out --layout --key --password-file --graphs --json --help $batch" ;;
    signkit/keygen) echo "--out --name --bits --seed --password-file" ;;
    signkit/pdf | signkit/tiff) echo "--spec --out --seed --key --cert --format-keys" ;;
    signkit/record) echo "$record" ;;
    signkit/container) echo "$record --biometric --serial --machine --encrypt --key" ;;
    signkit/inspect) echo "--in --format-keys" ;;
    signkit/demo) echo "--out --seed" ;;
  esac
}

# Folders, and the files whose names end in one of the given extensions (in
# any case); every file when none is given.
_keldravista_files() {
  local cur=$1 path lower extension
  shift
  compopt -o filenames 2>/dev/null
  COMPREPLY=()
  while IFS= read -r path; do
    if [[ -d $path || $# -eq 0 ]]; then
      COMPREPLY+=("$path")
      continue
    fi
    lower=${path,,}
    for extension in "$@"; do
      if [[ $lower == *."$extension" ]]; then
        COMPREPLY+=("$path")
        break
      fi
    done
  done < <(compgen -f -- "$cur")
}

_keldravista_folders() {
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(compgen -d -- "$1")
}

_keldravista() {
  local program=${1##*/} cur=${COMP_WORDS[COMP_CWORD]} prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$(_keldravista_commands "$program") --help --version" -- "$cur")
    return
  fi
  local command=${COMP_WORDS[1]}

  # The value of an option.
  case $program/$command/$prev in
    keldravista-cli/*/--key) _keldravista_files "$cur" p12 pfx pem key; return ;;
    */*/--password-file) _keldravista_files "$cur"; return ;;
    keldravista-cli/*/--out | signkit/keygen/--out | signkit/demo/--out) _keldravista_folders "$cur"; return ;;
    signkit/*/--out | signkit/inspect/--in) _keldravista_files "$cur"; return ;;
    signkit/*/--spec) _keldravista_files "$cur" json; return ;;
    signkit/*/--format-keys) _keldravista_files "$cur" ini; return ;;
    signkit/*/--key) _keldravista_files "$cur" pem key; return ;;
    signkit/*/--cert) _keldravista_files "$cur" crt pem; return ;;
    signkit/*/--encrypt) mapfile -t COMPREPLY < <(compgen -W "rsa standard" -- "$cur"); return ;;
    keldravista-cli/*/--layout) mapfile -t COMPREPLY < <(compgen -W "document tree flat" -- "$cur"); return ;;
    keldravista-cli/*/--jobs | keldravista-cli/*/--time-limit | keldravista-cli/*/--memory-limit)
      return ;;  # a number
    signkit/*/--name | signkit/*/--bits | signkit/*/--seed | signkit/*/--format | \
      signkit/*/--strokes | signkit/*/--points | signkit/*/--hwtype | \
      signkit/*/--serial | signkit/*/--machine)
      return ;;  # a number or a name: nothing to offer
  esac

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_keldravista_options "$program" "$command")" -- "$cur")
  elif [[ $program == keldravista-cli ]]; then
    _keldravista_files "$cur" pdf tif tiff
  fi
}

complete -F _keldravista keldravista-cli signkit
