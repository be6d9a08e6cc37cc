# SPDX-License-Identifier: MIT
"""The code's own arithmetic, as Gappa reads it: an expression of the code, parsed with C's
precedence and written back with each operation rounded to nearest double (rnd(...)) or
exact, its names replaced by the script's; std::fma(a, b, c) is one rounding of a * b + c. A Gappa script built from these proves the
sequence of operations the code runs, so that reordering, dropping or adding one in the code
changes what is proven; a name the script does not model is an error."""
import re

TOKEN = re.compile(r"\s*(0x[0-9a-fA-F.]+p[-+]?\d+|\d+\.\d*|\d+|[A-Za-z_][\w.:]*|[-+*/(),])")


def tokens(text):
    found, position = [], 0
    text = text.strip()
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise ValueError(f"cannot read the code from: {text[position:]!r}")
        found.append(match.group(1))
        position = match.end()
    return found


def parse(text, replaced=None):
    """The expression's tree: a name or number, ("neg", x), ("fma", a, b, c) or (op, left,
    right). `replaced`
    maps a sub-expression's text to a name that stands for it (the tokens must match)."""
    stream = tokens(text)
    for whole, name in (replaced or {}).items():
        part, found = tokens(whole), False
        i = 0
        while i + len(part) <= len(stream):
            if stream[i:i + len(part)] == part:
                stream[i:i + len(part)] = [name]
                found = True
            i += 1
        if not found:
            raise ValueError(f"the code's {text!r} has no {whole!r}")
    position = 0

    def peek():
        return stream[position] if position < len(stream) else None

    def take():
        nonlocal position
        position += 1
        return stream[position - 1]

    def expression():
        tree = term()
        while peek() in ("+", "-"):
            tree = (take(), tree, term())
        return tree

    def term():
        tree = unary()
        while peek() in ("*", "/"):
            tree = (take(), tree, unary())
        return tree

    def unary():
        if peek() == "-":
            take()
            return ("neg", unary())
        if peek() == "std::fma" and stream[position + 1:position + 2] == ["("]:
            take(), take()
            arguments = [expression()]
            while peek() == ",":
                take()
                arguments.append(expression())
            if take() != ")" or len(arguments) != 3:
                raise ValueError(f"std::fma takes three arguments in {text!r}")
            return ("fma", *arguments)
        if peek() == "(":
            take()
            tree = expression()
            if take() != ")":
                raise ValueError(f"unbalanced parentheses in {text!r}")
            return tree
        return take()

    tree = expression()
    if position != len(stream):
        raise ValueError(f"cannot read all of {text!r}")
    return tree


def written(tree, names, rounded):
    """The tree as Gappa's text: each operation in rnd(...) if rounded; names by `names`,
    numbers as hexadecimal doubles."""
    if isinstance(tree, str):
        if re.fullmatch(r"0x[0-9a-fA-F.]+p[-+]?\d+|\d+\.\d*|\d+", tree):
            return (float.fromhex(tree) if tree.startswith("0x") else float(tree)).hex()
        if tree not in names:
            raise KeyError(f"the code uses {tree}, which the script does not model")
        return names[tree]
    if tree[0] == "neg":
        return f"-({written(tree[1], names, rounded)})"
    if tree[0] == "fma":
        a, b, c = (written(part, names, rounded) for part in tree[1:])
        text = f"{a} * {b} + {c}"
        return f"rnd({text})" if rounded else f"({text})"
    op, left, right = tree
    text = f"{written(left, names, rounded)} {op} {written(right, names, rounded)}"
    return f"rnd({text})" if rounded else f"({text})"


def gappa(text, names, replaced=None):
    """The code's expression `text` as Gappa's rounded and exact expressions."""
    tree = parse(text, replaced)
    return written(tree, names, True), written(tree, names, False)


def assigned(source_text, name, after=""):
    """The expression assigned to `const double name` (the first after the text `after`)."""
    start = source_text.index(after) if after else 0
    match = re.compile(r"const double " + re.escape(name) + r"\s*=\s*([^;]*);").search(
        source_text, start)
    if not match:
        raise ValueError(f"no const double {name} in the code")
    return " ".join(match.group(1).split())
