#!/usr/bin/env bash
# Fails when a library reaches into a library it may not use.
# Dependencies run one way: platform -> foundation -> lua -> script -> media ->
# ui -> services -> app -> game (shell -> world -> inhabitants -> interface ->
# the program's entry). The Lua runtime uses nothing of the engine, and the
# chunk compiler uses only the Lua runtime.
#
#   tools/check-layers.sh [ROOT]     ROOT: the tree to check (default: this one)
#
# Every source file of a library counts, in its subfolders too (a file belongs
# to the deepest folder of the table above it: engine/script/lua before
# engine/script, game/world/grid/ to game/world). These reaches fail:
#  - an #include, quoted or in angle brackets, of a header of a library the
#    file's library may not use;
#  - a class of such a library named in code (a forward declaration or a
#    template default hides no dependency); the classes of a library are the
#    T.../C... classes and structs its headers define, and its T*.h/C*.h
#    header names;
#  - an include of a Lua runtime header other than its public ones from
#    outside the runtime;
#  - a file of a library with one face for the platform that reaches the
#    platform's headers or classes other than through that face;
#  - the garden's folders: a file of a folder of game/world (its top files
#    being "top") that includes from another of its folders what that
#    folder's row of the table in game/world/README.md does not name (a
#    whole folder, or one header); a folder without a row;
#  - rules apart from drawing: a file of a garden folder whose row says it
#    holds rules (its drawing files "none" or a list of name ends) that
#    includes engine/media, engine/ui, the shell's sprites
#    (game/shell/QuelSprite.h), the garden screen's window or a drawing file
#    (one whose name ends in a drawing file end of the table); directly or
#    through the headers of the tree it includes (a game/shell header that
#    includes engine/ui counts as that include). Only the files whose names
#    end as their folder's row allows are drawing files there, where
#    sprites are made, played and drawn.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

platform="platform/win32 platform/directx platform/dsound platform/wininet platform/atl"
engine="engine/foundation engine/script/lua engine/script engine/media engine/ui engine/services engine/app"
declare -A allowed=(
  [platform/win32]=""
  [platform/directx]="platform/win32"
  [platform/dsound]="platform/win32"
  [platform/wininet]="platform/win32"
  [platform/atl]="platform/win32"
  [engine/foundation]="$platform"
  [engine/script/lua]=""
  [engine/script]="$platform engine/foundation engine/script/lua"
  [engine/media]="$platform engine/foundation engine/script/lua engine/script"
  [engine/ui]="$platform engine/foundation engine/script/lua engine/script engine/media"
  [engine/services]="$platform engine/foundation engine/script/lua engine/script engine/media engine/ui"
  [engine/app]="$platform $engine"
  [game/shell]="$platform $engine"
  [game/world]="$platform $engine game/shell"
  [game/inhabitants]="$platform $engine game/shell game/world"
  [game/interface]="$platform $engine game/shell game/world game/inhabitants"
  [game]="$platform $engine game/shell game/world game/inhabitants game/interface"
  [tools/cindrel-lua]="engine/script/lua"
  [tools/recipe]="engine/script/lua"
  [tools/artgen]="engine/script/lua tools/recipe"
  [tools/soundgen]="engine/script/lua tools/recipe"
)
# The Lua runtime's headers that code outside it may include.
lua_runtime="engine/script/lua"
lua_public="lua.h lauxlib.h lualib.h hooks.h"
# One face: the file through which the rest of its library reaches these
# headers and classes.
faces="engine/media/TMediaPlatform.cpp: engine/foundation/TPlatform.h engine/foundation/TEngineLinks.h
  TPlatform TPlatformImpl TWindowManagerHooks TGameStateHooks TSoundHooks TEngineHooks TDisplayHandler"

# The garden's folders, their table (which folder may include which, and
# each folder's drawing files) and the headers a rule file may not include.
world="game/world"
drawing_headers="engine/media/ engine/ui/ game/shell/QuelSprite.h game/world/screen/CGameWindow.h"

# The rest reads the tree in one pass (perl: part of every Debian system).
LAYERS="$(for lib in "${!allowed[@]}"; do echo "$lib:${allowed[$lib]}"; done)" \
  LUA_RUNTIME="$lua_runtime" LUA_PUBLIC="$lua_public" FACES="$faces" WORLD="$world" \
  DRAWING_HEADERS="$drawing_headers" exec perl -w - << 'PERL'
use strict;
use File::Find;

my (%allowed, %files, %owner, %defined_in);
for (split /\n/, $ENV{LAYERS}) {
  my ($lib, $uses) = /^([^:]+):(.*)$/;
  $allowed{$lib} = {map { $_ => 1 } $lib, split(' ', $uses)};
}
my $runtime = $ENV{LUA_RUNTIME};
my %public = map { ("$runtime/$_" => 1) } split ' ', $ENV{LUA_PUBLIC};
my %face;  # library => {face => file, header or class => 1}
for (split /(?=^\S)/m, $ENV{FACES}) {
  my ($file, @reached) = split /[:\s]+/;
  (my $lib = $file) =~ s{/[^/]*$}{};
  $face{$lib} = {face => $file, map { $_ => 1 } @reached};
}

# The library folder a path belongs to: the deepest folder of the table that
# holds it, at any depth.
sub library_of {
  my $dir = shift;
  while ($dir =~ s{/[^/]*$}{}) { return $dir if $allowed{$dir} }
  return '';
}

sub read_file {
  open(my $in, '<', $_[0]) or die "$_[0]: $!\n";
  local $/;
  return <$in>;
}

# Code without comments, string and character literals or preprocessor
# include lines; the line numbers stay.
sub code_of {
  my $text = shift;
  $text =~ s{//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'}{
    my $m = $&; (substr($m, 0, 1) =~ /["']/ ? '""' : ' ') . ("\n" x ($m =~ tr/\n//))
  }gse;
  $text =~ s{^[ \t]*#[ \t]*include[^\n]*}{}gm;
  return $text;
}

# The files of each library: its folder and subfolders, less the subfolders
# that are libraries of their own.
for my $lib (keys %allowed) {
  next unless -d $lib;
  find({no_chdir => 1, wanted => sub {
    my $file = $File::Find::name;
    push @{$files{$lib}}, $file if -f $file && $file =~ /\.(h|hpp|inl|c|cc|cpp)$/ && library_of($file) eq $lib;
  }}, $lib);
  $files{$lib} = [sort @{$files{$lib} || []}];
}

# The classes each library defines: its T*.h/C*.h header names and the T.../C...
# classes and structs its headers define. A name two libraries define tells
# nothing about which one a file uses, so it is left out.
for my $lib (keys %files) {
  for my $file (grep { /\.(h|hpp|inl)$/ } @{$files{$lib}}) {
    my %names;
    $names{$1} = 1 if $file =~ m{([TC][A-Z]\w*[a-z]\w*)\.\w+$};
    my $code = code_of(read_file($file));
    $names{$1} = 1 while $code =~ /\b(?:class|struct)\s+([TC][A-Z]\w*[a-z]\w*)\s*(?:final\s*)?[:{]/g;
    $defined_in{$_}{$lib} = 1 for keys %names;
  }
}
for my $name (keys %defined_in) {
  my @libs = keys %{$defined_in{$name}};
  $owner{$name} = $libs[0] if @libs == 1;
}

my $failed = 0;
sub fail { print "$_[0]\n"; $failed = 1 }

# The garden's folder table, from the README of game/world: a row
# "| folder | may include | drawing files |" per folder. "may include" names
# folders (all of it) or headers (that one), as paths below game/world,
# "top" for the files at its top; drawing files is "any" (no rule folder),
# "none" or the name ends of its drawing files.
my $world = $ENV{WORLD};
my (%world_may, %world_drawing);
if (-d $world) {
  my $readme = "$world/README.md";
  my $in_table = 0;
  for (-f $readme ? split(/\n/, read_file($readme)) : ()) {
    if (/^\|\s*folder\s*\|\s*may include\s*\|\s*drawing files\s*\|/) { $in_table = 1; next }
    last if $in_table && !/^\|/;
    next if !$in_table || /^\|\s*-/;
    my (undef, $folder, $may, $drawing) = map { my $cell = $_; $cell =~ s/`|^\s+|\s+$//g; $cell } split /\|/;
    $world_may{$folder} = {map { $_ => 1 } grep { $_ ne '-' } split /[,\s]+/, $may};
    $world_drawing{$folder} = [grep { $_ ne '' } split /[,\s]+/, $drawing];
  }
  fail("$readme: no table \"| folder | may include | drawing files |\" (which folder of $world may include which)")
    unless %world_may;
}
# The folder of game/world a path lies in ("top" for its top files), or
# undef outside it.
sub world_folder {
  my $path = shift;
  return undef unless index($path, "$world/") == 0;
  my $rest = substr($path, length($world) + 1);
  return $rest =~ m{^([^/]+)/} ? $1 : 'top';
}
my %drawing_ends = map { $_ => 1 } grep { $_ ne 'any' && $_ ne 'none' } map { @$_ } values %world_drawing;
my $any_drawing_end = join('|', sort keys %drawing_ends) || '(?!)';
my @drawing_headers = split ' ', $ENV{DRAWING_HEADERS};
# A rule file: in a garden folder that holds rules, and no drawing file of
# that folder.
sub is_rule_file {
  my $file = shift;
  my $folder = world_folder($file);
  return 0 unless defined $folder && $world_drawing{$folder};
  my @ends = @{$world_drawing{$folder}};
  return 0 if grep { $_ eq 'any' } @ends;
  my $ends = join('|', grep { $_ ne 'none' } @ends) || '(?!)';
  return $file !~ m{(?:$ends)\.\w+$};
}
# What a rule file may not include: a drawing header or a drawing file (its
# name ends in a drawing file end of any folder).
sub drawing_include {
  my $included = shift;
  return 1 if $included =~ m{(?:$any_drawing_end)\.\w+$};
  return scalar grep { m{/$} ? index($included, $_) == 0 : $included eq $_ } @drawing_headers;
}
# Whether the garden's table lets a file of one folder include the path.
sub world_include_allowed {
  my ($folder, $included) = @_;
  my $target = world_folder($included);
  return 1 if !defined $target || $target eq $folder;
  my $may = $world_may{$folder} || {};
  return $may->{$target} || $may->{substr($included, length($world) + 1)};
}

# The includes of a file in both forms, each as a pair of line and path: a
# quoted one is first looked for beside the file. Read once per file.
my %includes;
sub includes_of {
  my $file = shift;
  return $includes{$file} if $includes{$file};
  (my $dir = $file) =~ s{/[^/]*$}{};
  my ($line, @found) = (0);
  for (split /\n/, read_file($file)) {
    ++$line;
    next unless /^\s*#\s*include\s*(["<])([^">]*)[">]/;
    my ($form, $included) = ($1, $2);
    if ($form eq '"' && -f "$dir/$included") {
      $included = "$dir/$included";
      1 while $included =~ s{(^|/)\./}{$1} || $included =~ s{[^/]+/\.\./}{};
    }
    push @found, [$line, $included];
  }
  return $includes{$file} = \@found;
}

# The drawing header a header of the tree reaches through its own includes,
# with the headers on the way: (through..., drawing header), or () for none.
my %reach;
sub drawing_reached {
  my $start = shift;
  return @{$reach{$start}} if $reach{$start};
  my %seen = ($start => 1);
  my @queue = ([$start]);
  my @found;
  while (!@found && (my $path = shift @queue)) {
    for (@{includes_of($path->[-1])}) {
      my $included = $_->[1];
      next if $seen{$included}++;
      if (drawing_include($included)) { @found = (@$path[1 .. $#$path], $included); last }
      push @queue, [@$path, $included] if -f $included;
    }
  }
  $reach{$start} = \@found;
  return @found;
}

for my $lib (sort keys %files) {
  for my $file (@{$files{$lib}}) {
    my $folder = %world_may ? world_folder($file) : undef;
    if (defined $folder && !$world_may{$folder}) {
      fail("$file: $world/$folder has no row in $world/README.md's table of which folder may include which");
      undef $folder;
    }
    # Includes in both forms; a quoted one is first looked for beside the file.
    for (@{includes_of($file)}) {
      my ($line, $included) = @$_;
      if (defined $folder && !world_include_allowed($folder, $included)) {
        fail("$file:$line: includes $included: $world/$folder may not include $world/" . world_folder($included)
             . " ($world/README.md: which folder may include which; name an include against the order there "
             . "with its reason, or leave it out)");
      }
      if (is_rule_file($file) && drawing_include($included)) {
        fail("$file:$line: includes $included: rules apart from drawing (a rule file includes no sprite, "
             . "drawing or window header; move the drawing into a ...Sprites file)");
      } elsif (is_rule_file($file) && -f $included && (my @through = drawing_reached($included))) {
        fail("$file:$line: includes $included, which reaches " . join(' through ', reverse @through)
             . ": rules apart from drawing (a rule file reaches no sprite, drawing or window header "
             . "through another header either; declare what the rule needs in game/world and let "
             . "the garden screen or a library above provide it)");
      }
      my $target = library_of($included);
      next if $target eq '';  # system, generated or test headers
      if (!$allowed{$lib}{$target}) {
        fail("$file:$line: includes $included: $lib may not use $target");
      } elsif ($face{$lib} && $face{$lib}{$included} && $file ne $face{$lib}{face}) {
        fail("$file:$line: includes $included: $lib reaches it through $face{$lib}{face} only");
      } elsif ($target eq $runtime && $lib ne $runtime && !$public{$included}) {
        fail("$file:$line: includes $included: outside the Lua runtime only its public headers ("
             . join(', ', sort keys %public) . ") may be used");
      }
    }
    # Classes of the libraries this one may not use, named in code.
    my $line = 0;
    for (split /\n/, code_of(read_file($file))) {
      ++$line;
      my %seen;
      while (/\b([TC][A-Z]\w*)/g) {
        if ($face{$lib} && $face{$lib}{$1} && $file ne $face{$lib}{face} && !$seen{$1}++) {
          fail("$file:$line: names $1: $lib reaches it through $face{$lib}{face} only");
          next;
        }
        my $owner = $owner{$1};
        next if !defined $owner || $allowed{$lib}{$owner} || $seen{$1}++;
        fail("$file:$line: names $1, a class of $owner: $lib may not use $owner");
      }
    }
  }
}

if ($failed) {
  print "Layer check failed: a library reaches into a library it may not use.\n";
  exit 1;
}
print "Layer check passed.\n";
PERL
