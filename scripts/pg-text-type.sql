-- The program's text type on PostgreSQL: citext and its comparisons with
-- plain text. scripts/pg-setup runs it as a superuser; the program runs the
-- same statements itself when its role owns the database (a test holds the
-- two equal: build/app/vqstore --pg-text-type-sql writes them).
CREATE EXTENSION IF NOT EXISTS citext SCHEMA public;
CREATE OR REPLACE FUNCTION public.vq_ct_eq(public.citext, text) RETURNS bool AS $$ SELECT $1 = $2::public.citext $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_ct_ne(public.citext, text) RETURNS bool AS $$ SELECT $1 <> $2::public.citext $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_ct_lt(public.citext, text) RETURNS bool AS $$ SELECT $1 < $2::public.citext $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_ct_le(public.citext, text) RETURNS bool AS $$ SELECT $1 <= $2::public.citext $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_ct_gt(public.citext, text) RETURNS bool AS $$ SELECT $1 > $2::public.citext $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_ct_ge(public.citext, text) RETURNS bool AS $$ SELECT $1 >= $2::public.citext $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_tc_eq(text, public.citext) RETURNS bool AS $$ SELECT $1::public.citext = $2 $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_tc_ne(text, public.citext) RETURNS bool AS $$ SELECT $1::public.citext <> $2 $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_tc_lt(text, public.citext) RETURNS bool AS $$ SELECT $1::public.citext < $2 $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_tc_le(text, public.citext) RETURNS bool AS $$ SELECT $1::public.citext <= $2 $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_tc_gt(text, public.citext) RETURNS bool AS $$ SELECT $1::public.citext > $2 $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OR REPLACE FUNCTION public.vq_tc_ge(text, public.citext) RETURNS bool AS $$ SELECT $1::public.citext >= $2 $$ LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE;
CREATE OPERATOR public.= (LEFTARG = public.citext, RIGHTARG = text, FUNCTION = public.vq_ct_eq, COMMUTATOR = OPERATOR(public.=), NEGATOR = OPERATOR(public.<>), RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR public.<> (LEFTARG = public.citext, RIGHTARG = text, FUNCTION = public.vq_ct_ne, COMMUTATOR = OPERATOR(public.<>), NEGATOR = OPERATOR(public.=), RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR public.< (LEFTARG = public.citext, RIGHTARG = text, FUNCTION = public.vq_ct_lt, COMMUTATOR = OPERATOR(public.>), NEGATOR = OPERATOR(public.>=), RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR public.<= (LEFTARG = public.citext, RIGHTARG = text, FUNCTION = public.vq_ct_le, COMMUTATOR = OPERATOR(public.>=), NEGATOR = OPERATOR(public.>), RESTRICT = scalarlesel, JOIN = scalarlejoinsel);
CREATE OPERATOR public.> (LEFTARG = public.citext, RIGHTARG = text, FUNCTION = public.vq_ct_gt, COMMUTATOR = OPERATOR(public.<), NEGATOR = OPERATOR(public.<=), RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR public.>= (LEFTARG = public.citext, RIGHTARG = text, FUNCTION = public.vq_ct_ge, COMMUTATOR = OPERATOR(public.<=), NEGATOR = OPERATOR(public.<), RESTRICT = scalargesel, JOIN = scalargejoinsel);
CREATE OPERATOR public.= (LEFTARG = text, RIGHTARG = public.citext, FUNCTION = public.vq_tc_eq, COMMUTATOR = OPERATOR(public.=), NEGATOR = OPERATOR(public.<>), RESTRICT = eqsel, JOIN = eqjoinsel);
CREATE OPERATOR public.<> (LEFTARG = text, RIGHTARG = public.citext, FUNCTION = public.vq_tc_ne, COMMUTATOR = OPERATOR(public.<>), NEGATOR = OPERATOR(public.=), RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR public.< (LEFTARG = text, RIGHTARG = public.citext, FUNCTION = public.vq_tc_lt, COMMUTATOR = OPERATOR(public.>), NEGATOR = OPERATOR(public.>=), RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR public.<= (LEFTARG = text, RIGHTARG = public.citext, FUNCTION = public.vq_tc_le, COMMUTATOR = OPERATOR(public.>=), NEGATOR = OPERATOR(public.>), RESTRICT = scalarlesel, JOIN = scalarlejoinsel);
CREATE OPERATOR public.> (LEFTARG = text, RIGHTARG = public.citext, FUNCTION = public.vq_tc_gt, COMMUTATOR = OPERATOR(public.<), NEGATOR = OPERATOR(public.<=), RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR public.>= (LEFTARG = text, RIGHTARG = public.citext, FUNCTION = public.vq_tc_ge, COMMUTATOR = OPERATOR(public.<=), NEGATOR = OPERATOR(public.<), RESTRICT = scalargesel, JOIN = scalargejoinsel);
