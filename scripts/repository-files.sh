# shellcheck shell=bash
# The files of the repository that match the patterns, new ones included, NUL-separated: those
# git knows of and would take, or, outside a git checkout, those found under the repository.
repository_files() {
    local file
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        while IFS= read -r -d '' file; do
            [ -f "$file" ] && printf '%s\0' "$file"
        done < <(git ls-files -z --cached --others --exclude-standard -- "$@")
        return
    fi
    local names=() pattern
    for pattern in "$@"; do
        [ ${#names[@]} -gt 0 ] && names+=(-o)
        case "$pattern" in
            */*) names+=(-path "./$pattern") ;;
            *) names+=(-name "$pattern") ;;
        esac
    done
    find . -path ./build -prune -o -type f \( "${names[@]}" \) -print0
}
