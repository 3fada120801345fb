#!/usr/bin/env python3
"""The deck tool: for the people who write and review Pellmoor's cards.

Reads the shipped content folder (or another one) and prints what an editor needs: a pack side by
side in the six languages, near-duplicate pairs across the deck, one-sided cards, long sides and
counts that look made up. Writers draft a pack in the authoring format (docs/content.md), `lint` it,
and `import` it into the content folder, which gives every card its counts.

Standard library only, so it runs wherever the tests run.
"""

import argparse
import fcntl
import hashlib
import json
import math
import os
import random
import re
import signal
import sys
import unicodedata
from pathlib import Path

LANGUAGES = ("EN", "ES", "PT", "DE", "FR", "IT")
MAX_SIDE = 70  # characters, every language
MAX_SIDE_EN = 60  # English reads shortest, so it is held tighter
ONE_SIDED = 0.80  # a majority past this is a card one side wins
AUTHOR_P = (0.22, 0.78)  # what a writer may expect: leaves room for the audience's spread
NEAR_COPY = 0.38  # median over the six languages of the pair's weighted word overlap
SIDE_WEIGHT = 0.8  # one shared side counts for less than a whole shared card
DISTINCT = Path(__file__).resolve().parent / "distinct.txt"
WHOLE_PERCENT_RATE = 0.06  # chance gives about 2 % of cards a share within 0.01 of a whole percent
ROUND_TOTAL_RATE = 0.04  # chance gives about 1 % of totals that are a multiple of 100
NEIGHBOUR_SPREAD = 8.0  # a total this many times off its neighbours' median needs a reason
MIN_TOTAL = 300

# How many players open each pack, as the expected votes on its first (oldest) card. Standard is
# the pack most players start with; the two newest packs have had the least time.
AUDIENCE = {
    "STANDARD": 180000,
    "FOOD": 90000,
    "SUPERPOWERS": 85000,
    "TRAVEL": 60000,
    "HARD_CHOICES": 110000,
    "FUNNY": 70000,
    "WORK_SCHOOL": 55000,
    "LOVE_FRIENDS": 80000,
    "GROSS": 75000,
    "DATING": 95000,
    "MONEY": 70000,
    "AWKWARD": 85000,
    "DEEP": 65000,
    "TECH": 45000,
    "EXTREME": 22000,
    "PARTY": 18000,
}
DEFAULT_AUDIENCE = 15000
LAST_CARD_SHARE = 0.12  # the newest card of a pack expects an eighth of the votes of its oldest
SHARE_SPREAD = 0.012  # a real audience's deviation from the writer's expectation
TOTAL_SPREAD = 0.2  # log-normal scatter of a card's total around its expectation

# Words that carry no subject, per language, for the near-copy comparison.
STOP_WORDS = set(
    """
    the and with your you for but from into that this have has are was not all one two any every
    some than then them they their our who what when where which while very more most much many
    never always only just get got make made give take have having being been would rather like
    los las del con por para una uno unos unas que sin tus sus ser estar tener hacer tu mas muy
    todo toda todos todas cada nunca siempre solo
    das der die dem den des ein eine einen einem einer und mit für von auf aus bei nach oder ohne
    sein haben immer nie nur jeden jede jeder alle dein deine deinen deinem deiner wenn werden
    les des une avec pour dans sans ton tes ses sur par être avoir faire toujours jamais tout
    tous toute toutes chaque plus que qui
    gli della delle degli con per una uno che non senza tuo tua tuoi tue essere avere fare sempre
    mai solo tutto tutti tutte ogni più
    com para uma uns umas sem seu sua seus suas você ter fazer sempre nunca todo toda todos todas
    cada mais que não
    """.split()
)


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(2)


def side_limit(language):
    return MAX_SIDE_EN if language == "EN" else MAX_SIDE


def length(text):
    return len(unicodedata.normalize("NFC", text))


# --- reading the deck -------------------------------------------------------------------------


class Card:
    """One dilemma in the six languages, wherever it was read from."""

    def __init__(self, pack, index, sides, votes=None, p=None, pull=None):
        self.pack = pack
        self.index = index
        self.sides = sides  # language -> (choice1, choice2)
        self.votes = votes  # language -> (choice1votes, choice2votes), shipped cards only
        self.p = p
        self.pull = pull

    @property
    def where(self):
        return f"{self.pack}[{self.index}]"

    def share(self):
        """Choice 1's share of the English counts (the counts are one set for all languages)."""
        one, two = self.votes["EN"]
        return one / (one + two) if one + two > 0 else None


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as error:
        fail(f"{path}: {error}")


def shipped_packs(content, drafting=False):
    """name -> (file, cards) for every pack the content folder lists, in button order; while
    drafting, a listed pack may have no file yet."""
    packs = {}
    for entry in read_json(content / "categories.json"):
        file = content / entry["file"]
        if drafting and not file.exists():
            continue
        questions = read_json(file)["questions"]
        cards = []
        for index in range(len(questions["EN"])):
            sides, votes = {}, {}
            for language in LANGUAGES:
                q = questions[language][index]
                sides[language] = (q["choice1"], q["choice2"])
                votes[language] = (q["choice1votes"], q["choice2votes"])
            cards.append(Card(entry["name"], index, sides, votes))
        packs[entry["name"]] = (file, cards)
    return packs


def authored_pack(path):
    """(name, cards) of an authoring file; shape faults stop with the file and card."""
    data = read_json(path)
    if not isinstance(data, dict) or not isinstance(data.get("name"), str) or not isinstance(data.get("cards"), list):
        fail(f'{path}: needs {{"name": "...", "cards": [...]}}')
    cards = []
    for index, raw in enumerate(data["cards"]):
        where = f"{path}: cards[{index}]"
        if not isinstance(raw, dict):
            fail(f"{where}: not an object")
        unknown = set(raw) - set(LANGUAGES) - {"p", "pull", "was"}
        if unknown:
            fail(f"{where}: unknown keys {sorted(unknown)}")
        sides = {}
        for language in LANGUAGES:
            pair = raw.get(language)
            if not (isinstance(pair, list) and len(pair) == 2 and all(isinstance(s, str) and s for s in pair)):
                fail(f"{where}: {language} needs two non-empty texts")
            sides[language] = tuple(pair)
        p = raw.get("p")
        if not isinstance(p, (int, float)) or not 0 < p < 1:
            fail(f"{where}: p must be a share between 0 and 1")
        pull = raw.get("pull", 1)
        if not isinstance(pull, (int, float)) or not 0.25 <= pull <= 4:
            fail(f"{where}: pull must be between 0.25 and 4")
        cards.append(Card(data["name"], index, sides, p=float(p), pull=float(pull)))
    return data["name"], cards


# --- the checks ---------------------------------------------------------------------------------


def text_faults(card):
    """Long, untrimmed or badly spaced sides of one card."""
    faults = []
    for language in LANGUAGES:
        for number, text in enumerate(card.sides[language], 1):
            where = f"{card.where} {language} choice{number}"
            if length(text) > side_limit(language):
                faults.append(f"{where}: {length(text)} characters, at most {side_limit(language)}: {text}")
            if text != text.strip():
                faults.append(f"{where}: blank at an end")
            if language == "FR" and re.search(r"(^|[^\u00a0\u202f])[?!:;]", text):
                faults.append(f"{where}: French takes a no-break space before ? ! : ;: {text}")
            # A line break between "5" and "000 €" reads as two numbers.
            if language == "FR" and re.search(r"\d [0-9€%]|\d h\b", text):
                faults.append(f"{where}: French keeps a number whole and with its unit (no-break space): {text}")
            if re.search(rf"(£|€|R\$|\$) \d|\d (?:{MAGNITUDES})(?![^\W\d_])", text):
                faults.append(f"{where}: a number keeps its currency and magnitude (no-break space): {text}")
            if language == "FR" and re.search(r"«(?!\u00a0|\u202f)|(?<!\u00a0|\u202f)»", text):
                faults.append(f"{where}: French puts a no-break space inside « »: {text}")
            if language in ("FR", "IT") and '"' in text:
                faults.append(f"{where}: quote with « »: {text}")
    return faults


def words(text, language):
    folded = unicodedata.normalize("NFKD", text.lower())
    folded = "".join(c for c in folded if not unicodedata.combining(c))
    found = set()
    for word in re.findall(r"[a-zß]+", folded):
        if len(word) >= 3 and word not in STOP_WORDS:
            found.add(word[:5])  # a crude stem: "coffee" and "coffees", "mangiare" and "mangiato"
    return found


def near_copies(cards, pairs_of=None):
    """(score, card, card, scores per language) for pairs whose words overlap past NEAR_COPY.

    Words count by how rare they are in the deck (a word on every tenth card, "never" or "week",
    says little; "passport" says a lot), so a shared frame ("eat a spoonful of...") is not a copy
    and a shared subject is. A pair's score in one language is the better of two weighted overlaps:
    the cards' words as a whole, and their closest two sides (a card that repeats one side of
    another). The pair is a near-copy when the median over the six languages passes, unless an
    editor has judged it distinct (DISTINCT)."""
    bags = []
    frequency = {language: {} for language in LANGUAGES}
    for card in cards:
        per_language = {}
        for language in LANGUAGES:
            one, two = (words(s, language) for s in card.sides[language])
            per_language[language] = (one, two)
            for word in one | two:
                frequency[language][word] = frequency[language].get(word, 0) + 1
        bags.append(per_language)
    weight = {
        language: {word: math.log(len(cards) / count) for word, count in frequency[language].items()}
        for language in LANGUAGES
    }

    def overlap(language, a, b):
        both = sum(weight[language][word] for word in a | b)
        return sum(weight[language][word] for word in a & b) / both if both else 0.0

    # Only pairs that share a word in English are compared, which keeps the whole deck quick.
    holders = {}
    for i, bag in enumerate(bags):
        for word in bag["EN"][0] | bag["EN"][1]:
            holders.setdefault(word, []).append(i)
    candidates = set()
    for cards_with_word in holders.values():
        for a in range(len(cards_with_word)):
            for b in range(a + 1, len(cards_with_word)):
                candidates.add((cards_with_word[a], cards_with_word[b]))
    distinct = judged_distinct()
    found = []
    for i, j in sorted(candidates):
        if pairs_of is not None and not pairs_of(cards[i], cards[j]):
            continue
        scores = {}
        for language in LANGUAGES:
            sides_i, sides_j = bags[i][language], bags[j][language]
            whole = overlap(language, sides_i[0] | sides_i[1], sides_j[0] | sides_j[1])
            side = max(overlap(language, a, b) for a in sides_i for b in sides_j)
            scores[language] = max(whole, SIDE_WEIGHT * side)
        middle = sorted(scores.values())[len(LANGUAGES) // 2 - 1 : len(LANGUAGES) // 2 + 1]
        score = sum(middle) / 2
        if score >= NEAR_COPY and pair_key(cards[i], cards[j]) not in distinct:
            found.append((score, cards[i], cards[j], scores))
    found.sort(key=lambda row: -row[0])
    return found


def pair_key(a, b):
    return tuple(sorted((a.sides["EN"][0], b.sides["EN"][0])))


def judged_distinct():
    """Pairs an editor read and judged two different dilemmas despite their shared words."""
    pairs = set()
    if DISTINCT.exists():
        for line in DISTINCT.read_text(encoding="utf-8").splitlines():
            if " ~ " in line and not line.startswith("#"):
                a, b = line.split(" ~ ", 1)
                pairs.add(tuple(sorted((a.strip(), b.strip()))))
    return pairs


def one_sided(cards):
    return [c for c in cards if c.share() is not None and max(c.share(), 1 - c.share()) > ONE_SIDED]


def count_faults(name, cards):
    """What gives away counts that nobody voted for, in one pack."""
    faults = []
    totals = []
    for card in cards:
        votes = set(card.votes.values())
        if len(votes) != 1:
            faults.append(f"{card.where}: counts differ between languages: {sorted(votes)}")
        one, two = card.votes["EN"]
        if one <= 0 or two <= 0:
            faults.append(f"{card.where}: a side has no votes ({one} / {two})")
        if one + two < MIN_TOTAL:
            faults.append(f"{card.where}: only {one + two} votes")
        totals.append(one + two)
    if not cards:
        return faults
    whole = [c for c in cards if c.share() is not None and abs(100 * c.share() - round(100 * c.share())) < 0.01]
    if len(whole) > WHOLE_PERCENT_RATE * len(cards):
        faults.append(
            f"{name}: {len(whole)} of {len(cards)} shares are whole percents (chance gives about 2 %): "
            + ", ".join(c.where for c in whole[:12])
        )
    rounded = [c for c, t in zip(cards, totals) if t % 100 == 0]
    if len(rounded) > max(1, ROUND_TOTAL_RATE * len(cards)):
        faults.append(f"{name}: {len(rounded)} totals are multiples of 100: " + ", ".join(c.where for c in rounded[:12]))
    for i, card in enumerate(cards):
        around = sorted(totals[max(0, i - 5) : i] + totals[i + 1 : i + 6])
        if not around:
            continue
        median = around[len(around) // 2]
        if totals[i] > NEIGHBOUR_SPREAD * median or totals[i] * NEIGHBOUR_SPREAD < median:
            faults.append(f"{card.where}: {totals[i]} votes beside neighbours around {median}")
    third = max(1, len(cards) // 3)
    older, newer = sorted(totals[:third]), sorted(totals[-third:])
    if len(cards) >= 6 and older[len(older) // 2] < newer[len(newer) // 2]:
        faults.append(f"{name}: the newest cards have more votes than the oldest")
    return faults


# --- making counts ------------------------------------------------------------------------------


def counts(name, cards):
    """choice1votes, choice2votes for each authored card, as a real audience would leave them."""
    audience = AUDIENCE.get(name, DEFAULT_AUDIENCE)
    made = []
    for index, card in enumerate(cards):
        key = "\n".join((name, *card.sides["EN"])).encode()
        rng = random.Random(int.from_bytes(hashlib.sha256(key).digest()[:8], "big"))
        age = index / (len(cards) - 1) if len(cards) > 1 else 0.0
        expected = audience * math.exp(math.log(LAST_CARD_SHARE) * age) * card.pull
        total = max(MIN_TOTAL, round(expected * math.exp(rng.gauss(0.0, TOTAL_SPREAD))))
        share = min(0.97, max(0.03, card.p + rng.gauss(0.0, SHARE_SPREAD)))
        one = round(total * share)
        made.append((one, total - one))
    return made


# --- commands -----------------------------------------------------------------------------------


def content_dir(args):
    return Path(args.content).resolve()


def command_show(args):
    if args.pack.endswith(".json"):
        cards = authored_pack(Path(args.pack))[1]
    else:
        packs = shipped_packs(content_dir(args))
        name = args.pack.upper()
        if name not in packs:
            fail(f"no pack {args.pack}; the packs: {', '.join(packs)}")
        cards = packs[name][1]
    for card in cards:
        if args.index is not None and card.index != args.index:
            continue
        if card.votes is None:
            print(f"{card.where}  p {card.p:.2f}  pull {card.pull:g}")
        else:
            one, two = card.votes["EN"]
            print(f"{card.where}  {one:,} / {two:,}  {100 * card.share():.2f} %  total {one + two:,}")
        for language in LANGUAGES:
            a, b = card.sides[language]
            print(f"  {language} ({length(a):2}) {a}  ||  ({length(b):2}) {b}")
    return 0


def report(title, rows):
    if rows:
        print(f"== {title}: {len(rows)}")
        for row in rows:
            print(f"  {row}")
    return len(rows)


def near_copy_rows(cards, pairs_of=None):
    rows = []
    for score, a, b, scores in near_copies(cards, pairs_of):
        per = " ".join(f"{language} {scores[language]:.2f}" for language in LANGUAGES)
        rows.append(f"{a.where} ~ {b.where} ({score:.2f}; {per}): {' | '.join(a.sides['EN'])}  ~  {' | '.join(b.sides['EN'])}")
    return rows


def all_cards(packs):
    return [card for _, cards in packs.values() for card in cards]


# The deck-wide lists, each a title and its rows from the shipped packs; `check` runs them all.
DECK_LISTS = {
    "long": (
        "sides too long or badly spaced",
        lambda packs: [f for c in all_cards(packs) for f in text_faults(c)],
    ),
    "onesided": (
        "one-sided cards",
        lambda packs: [f"{c.where} {100 * c.share():.2f} %: {' | '.join(c.sides['EN'])}" for c in one_sided(all_cards(packs))],
    ),
    "counts": (
        "counts that look made up",
        lambda packs: [f for name, (_, cards) in packs.items() for f in count_faults(name, cards)],
    ),
    "dupes": ("near-duplicate pairs", lambda packs: near_copy_rows(all_cards(packs))),
}


def command_list(args):
    title, rows = DECK_LISTS[args.command]
    report(title, rows(shipped_packs(content_dir(args))))
    return 0


def command_check(args):
    packs = shipped_packs(content_dir(args))
    found = sum(report(title, rows(packs)) for title, rows in DECK_LISTS.values())
    print(f"{len(packs)} packs, {len(all_cards(packs))} cards: " + ("clean" if not found else f"{found} findings"))
    return 1 if found else 0


def command_lint(args):
    """An authoring file against itself, the authoring files beside it and the shipped deck."""
    path = Path(args.file).resolve()
    name, cards = authored_pack(path)
    others = []
    drafted = {name}
    for sibling in sorted(path.parent.glob("*.json")):
        if sibling != path:
            other_name, other_cards = authored_pack(sibling)
            drafted.add(other_name)
            others += other_cards
    for other_name, (_, shipped) in shipped_packs(content_dir(args), drafting=True).items():
        if other_name not in drafted:
            others += shipped
    found = report("malformed or long sides", [f for c in cards for f in text_faults(c)])
    found += report(
        f"p outside {AUTHOR_P[0]}-{AUTHOR_P[1]} (one-sided)",
        [f"{c.where} p {c.p}: {' | '.join(c.sides['EN'])}" for c in cards if not AUTHOR_P[0] <= c.p <= AUTHOR_P[1]],
    )
    mine = {id(c) for c in cards}
    found += report(
        "near-duplicates",
        near_copy_rows(cards + others, lambda a, b: id(a) in mine or id(b) in mine),
    )
    print(f"{name}: {len(cards)} cards: " + ("clean" if not found else f"{found} findings"))
    return 1 if found else 0


def edit_authored(path, change):
    """Applies change(data) to an authoring file under its lock, so editors can work side by side."""
    with open(path, "r+", encoding="utf-8") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        data = json.load(f)
        change(data)
        f.seek(0)
        f.truncate()
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def command_share(args):
    """Sets one card's expected share; --swap also turns the card round (sides and share)."""

    def change(data):
        if not 0 <= args.index < len(data["cards"]):
            fail(f"{args.file}: no card {args.index}")
        card = data["cards"][args.index]
        if args.swap:
            for language in LANGUAGES:
                card[language] = card[language][::-1]
        card["p"] = args.p

    if not AUTHOR_P[0] <= args.p <= AUTHOR_P[1]:
        fail(f"p {args.p} is outside {AUTHOR_P[0]}-{AUTHOR_P[1]}: a card that one-sided needs rewriting")
    edit_authored(Path(args.file), change)
    return 0


def command_set(args):
    """Rewrite one card's two sides in one language, safely beside other editors."""
    if args.language not in LANGUAGES:
        fail(f"language must be one of {' '.join(LANGUAGES)}")

    def change(data):
        if not 0 <= args.index < len(data["cards"]):
            fail(f"{args.file}: no card {args.index}")
        card = data["cards"][args.index]
        card[args.language] = [args.choice1, args.choice2]
        probe = Card(data["name"], args.index, {language: tuple(card[language]) for language in LANGUAGES})
        faults = text_faults(probe)
        if faults:
            fail("\n".join(faults))

    edit_authored(Path(args.file), change)
    return 0


# Words that belong with the number before them: a card should not break "R$ 6" from "milhões".
MAGNITUDES = (
    "million|millions|billion|billions|mil|milhão|milhões|bilhão|bilhões|millón|millones|Million|Millionen|"
    "Milliarde|Milliarden|milliard|milliards|milione|milioni|miliardo|miliardi|€|%|euros?|reais|km|kg"
)


def tidied(text, language):
    """The typography each language's readers expect, which no writer should have to type."""
    text = re.sub(r"(£|€|R\$|\$) (?=\d)", "\\1\u00a0", text)
    text = re.sub(rf"(\d) (?=(?:{MAGNITUDES})(?![^\W\d_]))", "\\1\u00a0", text)
    if language == "FR":
        text = re.sub(r"[ \u00a0\u202f]?([?!:;]+)", "\u00a0\\1", text)
        text = re.sub(r"(\d) (?=[0-9€%]|h\b)", "\\1\u00a0", text)
        text = re.sub(r'"([^"]*)"', "«\u00a0\\1\u00a0»", text)
        text = re.sub(r"« ?", "«\u00a0", re.sub(r" ?»", "\u00a0»", text)).replace("\u00a0\u00a0", "\u00a0")
    if language == "IT":
        text = re.sub(r'"([^"]*)"', "«\\1»", text)
    return text


def command_tidy(args):
    """No-break spaces and French and Italian quotes, in an authoring file, in place."""
    changed = 0

    def change(data):
        nonlocal changed
        for card in data["cards"]:
            for language in LANGUAGES:
                tidy = [tidied(side, language) for side in card[language]]
                changed += tidy != card[language]
                card[language] = tidy

    edit_authored(Path(args.file), change)
    print(f"{args.file}: {changed} cards tidied")
    return 0


def pack_text(questions):
    """The shipped file, one question a line: small to send and easy to diff."""
    blocks = []
    for language in LANGUAGES:
        lines = ",\n".join("      " + json.dumps(q, ensure_ascii=False) for q in questions[language])
        blocks.append(f'    "{language}": [\n{lines}\n    ]')
    return '{\n  "questions": {\n' + ",\n".join(blocks) + "\n  }\n}\n"


def command_import(args):
    content = content_dir(args)
    listed = {entry["name"]: content / entry["file"] for entry in read_json(content / "categories.json")}
    for file in args.files:
        name, cards = authored_pack(Path(file))
        if name not in listed:
            fail(f"{file}: {name} is not in categories.json; list it there first")
        questions = {language: [] for language in LANGUAGES}
        for card, (one, two) in zip(cards, counts(name, cards)):
            for language in LANGUAGES:
                a, b = card.sides[language]
                questions[language].append({"choice1": a, "choice2": b, "choice1votes": one, "choice2votes": two})
        listed[name].write_text(pack_text(questions), encoding="utf-8")
        print(f"{name}: {len(cards)} cards into {os.path.relpath(listed[name])}")
    return 0


def main():
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # `deck.py show x | head` ends quietly
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--content", default=str(Path(__file__).resolve().parents[2] / "content"), help="the content folder (default: the shipped one)")
    sub = parser.add_subparsers(dest="command", required=True)
    show = sub.add_parser("show", help="a pack side by side in the six languages, with counts, shares and lengths")
    show.add_argument("pack", help="the pack's name (standard, HARD_CHOICES) or an authoring file")
    show.add_argument("index", nargs="?", type=int, help="only this card")
    sub.add_parser("dupes", help="near-duplicate pairs across the deck, by the words they share in each language")
    sub.add_parser("onesided", help=f"cards one side wins past {100 * ONE_SIDED:.0f} %%")
    sub.add_parser("long", help=f"sides over {MAX_SIDE} characters ({MAX_SIDE_EN} in English), untrimmed or badly spaced")
    sub.add_parser("counts", help="counts that look made up")
    sub.add_parser("check", help="every list above; exit 1 when any is not empty")
    lint = sub.add_parser("lint", help="an authoring file: its texts, its p, and near-copies against the deck")
    lint.add_argument("file")
    edit = sub.add_parser("set", help="set one card's sides in one language of an authoring file")
    edit.add_argument("file")
    edit.add_argument("index", type=int)
    edit.add_argument("language")
    edit.add_argument("choice1")
    edit.add_argument("choice2")
    share = sub.add_parser("share", help="set one card's expected share p in an authoring file (--swap: turn the card round)")
    share.add_argument("file")
    share.add_argument("index", type=int)
    share.add_argument("p", type=float, help="the share of choice 1 (of the new choice 1 with --swap)")
    share.add_argument("--swap", action="store_true", help="exchange the two sides in every language")
    tidy = sub.add_parser("tidy", help="no-break spaces in numbers, French spacing, French and Italian quotes, in an authoring file")
    tidy.add_argument("file")
    imp = sub.add_parser("import", help="write authoring files into the content folder, with their counts")
    imp.add_argument("files", nargs="+")
    args = parser.parse_args()
    commands = {
        "show": command_show,
        "dupes": command_list,
        "onesided": command_list,
        "long": command_list,
        "counts": command_list,
        "check": command_check,
        "lint": command_lint,
        "set": command_set,
        "share": command_share,
        "tidy": command_tidy,
        "import": command_import,
    }
    return commands[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
